// One QApplication for every test of a widget test program (the offscreen platform is set
// by the test environment). Linked as an object library so its environment always registers.
#include <QApplication>
#include <gtest/gtest.h>

namespace {
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "tolvar_widget_tests";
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
