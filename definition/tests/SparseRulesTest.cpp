// The sparse composites dialog's work over the definition window's Selected dimensions:
// the codes and the texts, the neighbour check, the slowest-varying question and Cancel.
#include "DfnFixture.h"
#include "SparseRules.h"

namespace dfn {
namespace {

// Checks how the sparse dialog turns picks into a code on each Selected dimension, and how those
// codes become text. With lays out a variable and loads the dialog from its codes, Set picks names
// and applies them, and the codes are read back from the form's list. The codes change at each
// successful Set, while the window's caption waits for SparseOk. The fixture holds one dialog,
// which each With reloads, so work on an earlier form must be finished first.
class dfn_Sparse : public DfnTest {
 protected:
  // A variable in DEFINE mode with the dimensions selected in this order, each with its code.
  std::unique_ptr<DfnForm> With(const std::vector<std::pair<QString, int>>& dims) {
    auto f = Laid("VARIABLE", true);
    for (const auto& [name, code] : dims) f->AddItem(f->lstDfn(1), name, code);
    LoadSparseDialog(*f, dialog);
    return f;
  }
  QVector<int> Codes(DfnForm& f) {
    QVector<int> out;
    for (const ListEntry& e : f.lstDfn(1).items) out << e.itemData;
    return out;
  }
  // Picks the named entries of lstObjs and presses Set.
  void Set(DfnForm& f, const QStringList& names) {
    QVector<int> picked;
    // Names must still be listed in dialog.objs, otherwise indexOf gives -1; a dimension already
    // in a composite is no longer there.
    for (const QString& n : names) picked << static_cast<int>(dialog.objs.indexOf(n));
    SparseObjsClicked(dialog, picked);
    SparseSet(f, dialog);
  }
  SparseDialog dialog;
};

TEST_F(dfn_Sparse, TheTextFollowsTheCodes) {
  // Code 0 is dense, 1 opens a composite, 2 continues it, 3 closes it and 4 is a composite of one.
  // So 1, 2, 3, 4 reads as a composite of three followed by a single one.
  const struct {
    std::vector<std::pair<QString, int>> dims;
    QString text;
  } cases[] = {
      {{{"A", 0}, {"B", 1}, {"C", 3}, {"D", 0}}, "A, sparse <B, C>, D"},
      {{{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}}, "sparse <A, B, C>, sparse <D>"},
      {{{"A", 0}, {"B", 0}}, "None"},
  };
  for (const auto& c : cases) {
    auto f = With(c.dims);
    EXPECT_EQ(SparseDimensionsText(f->lstDfn(1)), c.text);
  }
  // The dialog opens with the composites set so far and the dense dimensions to pick.
  auto f = With({{"A", 0}, {"B", 1}, {"C", 3}, {"D", 4}});
  EXPECT_EQ(dialog.objs, QStringList{"A"});
  EXPECT_EQ(dialog.composites, "sparse <B, C>, sparse <D>");
  EXPECT_TRUE(dialog.clearEnabled);
  EXPECT_FALSE(dialog.okEnabled);
}

TEST_F(dfn_Sparse, SetsMakeCompositesOfNeighboursOnly) {
  auto f = With({{"A", 0}, {"B", 0}, {"C", 0}});
  Set(*f, {});
  EXPECT_EQ(Codes(*f), (QVector<int>{0, 0, 0})) << "nothing picked";
  EXPECT_EQ(dialog.composites, "None");
  Set(*f, {"B"});
  EXPECT_EQ(Codes(*f), (QVector<int>{0, 4, 0}));
  EXPECT_EQ(dialog.composites, "sparse <B>");
  EXPECT_EQ(dialog.objs, (QStringList{"A", "C"}));
  // A and C are next to each other in the dialog's list, but adjacency is judged in the Selected
  // order, where B separates them.
  Set(*f, {"A", "C"});
  EXPECT_EQ(Codes(*f), (QVector<int>{0, 4, 0})) << "B lies between them";
  EXPECT_EQ(dialog.objs, (QStringList{"A", "C"}));
  ASSERT_EQ(busyUi.messages.size(), 1);
  EXPECT_EQ(busyUi.messages[0].text, "Dimensions must be adjacent in their original Selected order on the definition dialog.");
  EXPECT_EQ(busyUi.messages[0].title, "Invalid dimension selection");

  auto g = With({{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}});
  Set(*g, {"A", "B"});
  // A later Set starts a composite of its own beside the first: the codes become 1, 3, 4, 0, not
  // one run of three.
  Set(*g, {"C"});
  EXPECT_EQ(dialog.composites, "sparse <A, B>, sparse <C>");
  EXPECT_EQ(Codes(*g), (QVector<int>{1, 3, 4, 0}));
  Set(*g, {"D"});
  EXPECT_TRUE(SparseOk(*g, dialog));
  EXPECT_EQ(g->lblDfn(2).caption, "sparse <A, B>, sparse <C>, sparse <D>");
}

TEST_F(dfn_Sparse, OkAsksWhenTheSlowestVaryingDimensionStaysDense) {
  // With no composite at all, OK asks nothing even though the last dimension is dense.
  auto dense = With({{"A", 0}, {"B", 0}});
  EXPECT_TRUE(SparseOk(*dense, dialog));
  EXPECT_EQ(dense->lblDfn(2).caption, "None");
  EXPECT_TRUE(busyUi.messages.isEmpty());

  auto f = With({{"A", 0}, {"B", 0}, {"C", 0}});
  Set(*f, {"A", "B"});
  // C, the last dimension, stays dense beside a composite, so each OK asks; the answers are used
  // in order, Yes first and No second.
  busyUi.answers = {MsgAnswer::Yes, MsgAnswer::No};
  f->lblDfn(2).caption = "None";
  EXPECT_FALSE(SparseOk(*f, dialog)) << "Yes: back to the dialog";
  EXPECT_EQ(f->lblDfn(2).caption, "None");
  EXPECT_TRUE(SparseOk(*f, dialog));
  EXPECT_EQ(f->lblDfn(2).caption, "sparse <A, B>, C");
  EXPECT_EQ(busyUi.messages[0].icon, MsgIcon::Question);
}

TEST_F(dfn_Sparse, CancelPutsBackTheCodesOfTheOpening) {
  auto f = With({{"A", 4}, {"B", 0}, {"C", 0}});
  Set(*f, {"B", "C"});
  // Clear also dissolves the composite of A that was there when the dialog opened.
  SparseClear(*f, dialog);
  EXPECT_EQ(Codes(*f), (QVector<int>{0, 0, 0}));
  EXPECT_EQ(dialog.objs, (QStringList{"A", "B", "C"}));
  EXPECT_EQ(dialog.composites, "None");
  Set(*f, {"C"});
  // Cancel restores the codes 4, 0, 0 held at loading, undoing both Sets and the Clear.
  SparseCancel(*f, dialog);
  EXPECT_EQ(Codes(*f), (QVector<int>{4, 0, 0}));
  EXPECT_EQ(f->lblDfn(2).caption, "None") << "the window's text is not touched";
}

}  // namespace
}  // namespace dfn
