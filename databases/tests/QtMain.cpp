// One QApplication for every test of this program (the offscreen platform is set by the
// test environment).
#include <QApplication>
#include <gtest/gtest.h>

namespace {
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "databases_forms_test";
    static char* argv[] = {name, nullptr};
    if (!qApp) m_app = new QApplication(argc, argv);
  }
  void TearDown() override {
    delete m_app;
    m_app = nullptr;
  }

 private:
  QApplication* m_app = nullptr;
};
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
}  // namespace
