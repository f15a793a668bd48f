// The inspector window offscreen against a real personal server with the demo database:
// a value typed into its grid is written and read back equal, a refused write puts the
// shown value back, and USERDATA NO takes the object out of the User Visible view.
#include <QTest>

#include "CommandText.h"
#include "Grid.h"
#include "IndexTab.h"
#include "RealServerFixture.h"
#include "frmInspector.h"

namespace {

using namespace endtoend;

class InspectorWindow : public RealServerTest {
 protected:
  void SetUp() override {
    RealServerTest::SetUp();
    if (IsSkipped()) return;
    MakeDemo();
    ASSERT_TRUE(Connect(kPersonalServer, BinDir(), false)) << MessageTexts().join('|').toStdString();
    BrowserHooks().IsInspectorChecked = [] { return true; };
    form_ = std::make_unique<frmInspector>();
    g_frmInspector = &form_->State();
  }
  void TearDown() override {
    g_frmInspector = nullptr;
    form_.reset();
    RealServerTest::TearDown();
  }
  void Select(const QString& path) {
    for (int i = 0; i < items_->ListCount(); ++i) {
      if (items_->FullPath(i) == path) items_->SetListIndex(i);
    }
  }
  controls::GridCells& Cells() { return form_->ssProp[0]->Cells(); }
  // The grid row of a property key.
  int RowOf(const QString& key) const {
    for (int i = 2; i < g_aInspectorRows.size(); ++i)
      if (g_aInspectorRows.at(i).strKey == key) return i - 1;
    return -1;
  }
  // The user edits the value cell of a row.
  void Type(int row, const QString& text) {
    ASSERT_TRUE(Cells().UserMoveTo(2, row));
    ASSERT_TRUE(Cells().UserBeginEdit());
    Cells().UserEditText(text);
    Cells().UserEndEdit(true);
  }

  std::unique_ptr<frmInspector> form_;
};

TEST_F(InspectorWindow, ADescriptionIsWrittenAndReadBackEqual) {
  Select("\\DEMO\\Variable\\units");
  RefreshInspector();
  ASSERT_TRUE(form_->isVisible());
  EXPECT_TRUE(form_->ssProp[0]->isVisible());
  const int row = RowOf("DESCRIPTION");
  ASSERT_GT(row, 0);
  const QString typed = QString::fromUtf8(R"(Units at O'Hara's \\depot\ caf)") + QChar(0xE9);
  Type(row, typed);
  EXPECT_TRUE(ui_.messages.isEmpty()) << MessageTexts().join('|').toStdString();
  RefreshInspector();
  EXPECT_EQ(Cells().Text(2, RowOf("DESCRIPTION")), typed);

  // A database attached read-only refuses the write: the shown value comes back.
  ASSERT_TRUE(RunDirector("LOCAL", "update;dtb detach DEMO;dtb attach DEMO.DB ro"));
  ASSERT_EQ(g_Session.strLogText, "");
  Type(RowOf("DESCRIPTION"), "other");
  EXPECT_EQ(ui_.messages.last().title, "Property Error");
  EXPECT_TRUE(ui_.messages.last().text.contains("read-only")) << ui_.messages.last().text.toStdString();
  EXPECT_EQ(Cells().Text(2, RowOf("DESCRIPTION")), typed);
}

TEST_F(InspectorWindow, UserDataNoTakesTheObjectOutOfTheUserVisibleView) {
  Select("\\DEMO\\Variable\\price");
  RefreshInspector();
  const int row = RowOf("USERDATA");
  ASSERT_GT(row, 0);
  EXPECT_EQ(Cells().ComboItems(2, row), (QStringList{"YES", "NO"}));
  Type(row, "NO");
  EXPECT_EQ(Folder("DEMO", "Variable"), QStringList{"units"}) << MessageTexts().join('|').toStdString();
  // Back in the All Objects view it is listed again, and the inspector reads NO.
  SetViewChecked(BrowserView::UserVisible, false);
  SetViewChecked(BrowserView::AllObjects, true);
  RebuildBrowser();
  EXPECT_EQ(Folder("DEMO", "Variable"), (QStringList{"price", "scratch", "units"}));
  Select("\\DEMO\\Variable\\price");
  RefreshInspector();
  EXPECT_EQ(Cells().Text(2, RowOf("USERDATA")), "NO");
}

}  // namespace
