// The property reply of an existing object applied to the definition window.
#include "CommandChannel.h"
#include "DfnFixture.h"
#include "DfnProperties.h"

namespace dfn {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Apply sends a real fetch first, so the reply is read from where the command channel left it,
// then lets a target write the rows into the form.
class dfn_Properties : public DfnTest {
 protected:
  // The rows as a reply to the window's property fetch, applied while the window is filled.
  void Apply(DfnForm& f, const Rows& rows) {
    // Replaces all earlier answers. The start is short enough to fit any property fetch for units.
    answers = {{"Call vdl.GetProperty('units'", PropertyReply(rows)}};
    // A failed ASSERT leaves Apply but not the calling test, which then goes on with a window that
    // was not filled.
    ASSERT_TRUE(RunDirector(QString(), "Call vdl.GetProperty('units', 'ALL','STANDARD','EDIT')"));
    // Raised after the fetch and around the filling, so that the values written are not taken for
    // edits.
    g_bDfnLoading = true;
    DfnPropertyTarget target(f);
    ApplyPropertyReply(target);
    g_bDfnLoading = false;
  }
};

// A row is cut at >>>. The key is returned in capitals, while the value keeps its case and any
// tabs inside it.
TEST_F(dfn_Properties, RowsAreReadByTheirThirdAndFifthField) {
  QString key, value;
  EXPECT_TRUE(ReadPropertyRow("1>>>FALSE>>>dims>>>Dimensions>>>TIME\tPRODUCT>>>extra", key, value));
  EXPECT_EQ(key, "DIMS");
  EXPECT_EQ(value, "TIME\tPRODUCT");
  // An empty fifth field is a valid row with an empty value, so a property can be read as blank.
  EXPECT_TRUE(ReadPropertyRow(">>>>>>LD>>>>>>>>>", key, value));
  EXPECT_EQ(value, "");
  // The fifth field must be closed by >>>. Text that just ends there is not a value, and the
  // heading has too few fields.
  EXPECT_FALSE(ReadPropertyRow("1>>>FALSE>>>LD>>>LD>>>no end", key, value));
  EXPECT_FALSE(ReadPropertyRow("HEADING>>>", key, value));
}

TEST_F(dfn_Properties, EveryKeyOfAVariable) {
  // Just the thousands separator is given, so the decimal separator has to come from the built-in
  // fallback. The file is written before the reply that needs it is applied.
  WriteWinIni("[intl]\nsThousand=.\n");
  auto f = Laid("VARIABLE", false);
  // Both separators come empty, which sends the window to WIN.INI for them. IDCODE and COLOUR have
  // no check of their own below; the other keys must come out right with them in between.
  Apply(*f, {{"DATABASE", "SALES"},
             {"DATA", "TEXT"},
             {"DIMS", "TIME\tPRODUCT"},
             {"CLASS", "INPLACE"},
             {"WIDTH", "12"},
             {"LD", "O'Neil \\ sales"},
             {"SHORTNAME", "Units"},
             {"SHORTPLURNAME", "Unitss"},
             {"LONGNAME", "Units sold"},
             {"LONGPLURNAME", "Units solds"},
             {"USERDATA", "true"},
             {"MSINSTALLED", "TRUE"},
             {"CURRSYMBOL", "FF"},
             {"DECIMALDIGITS", "3"},
             {"FORMATPOSCURR", "$1"},
             {"FORMATNEGCURR", "-$1"},
             {"FORMATPOSNUM", "+1"},
             {"FORMATNEGNUM", "(1)"},
             {"ISCURRENCY", "TRUE"},
             {"SEPDECIMAL", ""},
             {"SEPTHOUSAND", ""},
             {"SHOWLEADZERO", "FALSE"},
             {"USETHOUSANDSEP", "TRUE"},
             {"USEDECIMALSEP", "FALSE"},
             {"SPARSEDIMS", "TIME, sparse <PRODUCT>"},
             {"IDCODE", "7"},
             {"COLOUR", "red"}});
  // The list of an existing object holds its own database alone, not every attached one.
  EXPECT_EQ(f->cboDfn(0).Texts(), QStringList{"SALES"});
  EXPECT_EQ(f->cboDfn(0).text, "SALES");
  EXPECT_EQ(f->cboDfn(1).Texts(), QStringList{"Text"});
  EXPECT_EQ(f->cboDfn(1).text, "Text");
  // The dimensions are split at the tab and shown in small letters.
  EXPECT_EQ(f->lstDfn(1).Texts(), (QStringList{"time", "product"}));
  EXPECT_TRUE(f->chkDfn(2).value);
  EXPECT_EQ(f->txtDfn(4).text, "12");
  EXPECT_EQ(f->txtDfn(1).text, "O'Neil \\ sales");
  EXPECT_EQ(f->txtDfn(2).text, "Units");
  EXPECT_EQ(f->txtDfn(5).text, "Unitss");
  EXPECT_EQ(f->txtDfn(8).text, "Units sold");
  EXPECT_EQ(f->txtDfn(7).text, "Units solds");
  EXPECT_TRUE(f->chkDfn(0).value);
  EXPECT_TRUE(f->chkDfn(3).value);
  EXPECT_EQ(f->cboDfn(5).text, "FF");
  // The digits double as the position in the list, so 3 selects entry 3.
  EXPECT_EQ(f->cboDfn(2).listIndex, 3);
  EXPECT_EQ(f->cboDfn(6).text, "FF1") << "$ stands for the symbol";
  // With symbol FF the pattern -$1 is shown as -FF1. The number patterns hold no $ and stay as
  // they are.
  EXPECT_EQ(f->cboDfn(7).text, "-FF1");
  EXPECT_EQ(f->cboDfn(3).text, "+1");
  EXPECT_EQ(f->cboDfn(4).text, "(1)");
  EXPECT_TRUE(f->chkDfn(5).value);
  EXPECT_TRUE(f->cboDfn(6).enabled);
  EXPECT_FALSE(f->cboDfn(3).enabled) << "the number patterns are off for a currency";
  EXPECT_EQ(f->cboDfn(9).text, ".") << "WIN.INI has no sDecimal";
  // Both separators are a dot here, since each one is looked up without regard to the other.
  EXPECT_EQ(f->cboDfn(8).text, ".") << "WIN.INI's sThousand";
  EXPECT_FALSE(f->chkDfn(4).value);
  EXPECT_TRUE(f->chkDfn(9).value);
  EXPECT_EQ(f->lblDfn(2).caption, "TIME, sparse <PRODUCT>");
  // The data type outweighs MSINSTALLED, which would otherwise open the Format tab.
  EXPECT_FALSE(f->tabDfn().TabEnabled(2)) << "a text variable has no number format";
}

// Covers blank and unusual values, then keys that work together and may arrive in either order.
TEST_F(dfn_Properties, KeysWhoseEffectDependsOnTheirValueOrOnEachOther) {
  auto id = Laid("VARIABLE", false);
  // The type is matched in any case of letters. TEMPORARY chooses the second storage option and
  // closes the in-place box. An empty digits value selects nothing, and an ISCURRENCY that is not
  // TRUE counts as false.
  Apply(*id, {{"DATA", "id"}, {"CLASS", "TEMPORARY"}, {"DECIMALDIGITS", ""}, {"CURRSYMBOL", ""}, {"ISCURRENCY", "maybe"}});
  EXPECT_EQ(id->cboDfn(1).text, "ID");
  EXPECT_TRUE(id->optDfn(2).value);
  EXPECT_FALSE(id->chkDfn(2).enabled);
  EXPECT_EQ(id->cboDfn(2).listIndex, -1);
  EXPECT_EQ(id->cboDfn(5).text, "$") << "no WIN.INI sCurrency";
  EXPECT_FALSE(id->chkDfn(5).value);

  // From here WIN.INI exists, so the empty symbol and decimal separator below come from it instead
  // of the fallbacks.
  WriteWinIni("[intl]\nsCurrency=kr\nsDecimal=,\n");
  auto f = Laid("FORMULA", false);
  g_bDynamicSql = true;
  Apply(*f, {{"CURRSYMBOL", ""}, {"SEPDECIMAL", ""}, {"FORMULA", "units *\n2\tprice"}, {"SQL_TABLE", "ORDERS"},
             {"VDLFMTAVAIL", "RED\tBOLD"}, {"VDLFMTSEL", "BOLD"}, {"FORMATFORMULA", "BOLD"}});
  EXPECT_EQ(f->cboDfn(5).text, "kr");
  EXPECT_EQ(f->cboDfn(9).text, ",");
  // A newline in the reply is dropped and a tab becomes a line break: "units *\n2\tprice" is shown
  // as "units *2" with "price" on the next line.
  EXPECT_EQ(f->txtDfn(3).text, "units *2\r\nprice");
  EXPECT_TRUE(f->chkDfn(7).value);
  EXPECT_TRUE(f->cmdDfn(16).visible);
  EXPECT_EQ(f->txtDfn(3).height, 750);
  // The available formats are listed sorted and in small letters. The default's list holds NONE
  // and the selected ones, so red is missing there.
  EXPECT_EQ(f->List("lstFmtFormula", 0).Texts(), (QStringList{"bold", "red"}));
  EXPECT_EQ(f->Combo("cboDftFormula").Texts(), (QStringList{"NONE", "bold"}));
  EXPECT_EQ(f->Combo("cboDftFormula").text, "bold");
  EXPECT_EQ(g_strDefaultFmtFormula, "bold");
  EXPECT_FALSE(f->m_bEquationChanged) << "the load is no change of the equation";

  // Hierarchical follows Install and the hierarchy dimension, whichever comes first.
  for (const Rows& rows : {Rows{{"DMINSTALLED", "TRUE"}, {"HIERDIM", "city.hier"}},
                           Rows{{"HIERDIM", "city.hier"}, {"DMINSTALLED", "TRUE"}}}) {
    // The hierarchy state is global. Without this reset the second order could pass on what the
    // first one left behind.
    g_HierState = DimHierarchyState{};
    auto d = Laid("DIMENSION", false);
    Apply(*d, rows);
    EXPECT_TRUE(d->chkDfn(3).value);
    EXPECT_TRUE(d->chkDfn(1).value) << rows.front().first;
    EXPECT_TRUE(d->fraDfn(8).visible);
    EXPECT_EQ(d->cboDfn(10).listIndex, 1) << "no drill direction set: down";
  }
  auto d = Laid("DIMENSION", false);
  // An installed value of "no" leaves Install clear, yet the names of the hierarchy's objects are
  // still taken into g_HierState.
  Apply(*d, {{"LONGLABELVAR", "city.long"}, {"SHORTLABELVAR", "city.short"}, {"PARENTREL", "city.parent"},
             {"ORDER", "city.order"}, {"DRILLDIR", "1"}, {"DMINSTALLED", "no"}});
  EXPECT_EQ(g_HierState.strLongLabelVar, "city.long");
  EXPECT_EQ(g_HierState.strShortLabelVar, "city.short");
  EXPECT_EQ(g_HierState.strParentRel, "city.parent");
  EXPECT_EQ(g_HierState.strOrderVar, "city.order");
  EXPECT_EQ(d->cboDfn(10).listIndex, 1);
  EXPECT_FALSE(d->chkDfn(3).value);
}

TEST_F(dfn_Properties, TheFinancialModeLeavesTheFormatAndTheOptionsAlone) {
  // Set before the window is laid out, so both the layout and the reply run in the financial mode.
  g_bGeneralMode = false;
  auto f = Laid("VARIABLE", false);
  Apply(*f, {{"CURRSYMBOL", "FF"}, {"DECIMALDIGITS", "3"}, {"SHOWLEADZERO", "TRUE"}, {"USERDATA", "TRUE"},
             {"MSINSTALLED", "TRUE"}, {"LD", "kept"}});
  // The format and the User visible and Install boxes keep their blank state although the reply
  // has values for them. The description belongs to every mode and is filled in.
  EXPECT_EQ(f->cboDfn(5).text, "");
  EXPECT_EQ(f->cboDfn(2).listIndex, -1);
  EXPECT_FALSE(f->chkDfn(4).value);
  EXPECT_FALSE(f->chkDfn(0).value);
  EXPECT_FALSE(f->chkDfn(3).value);
  EXPECT_EQ(f->txtDfn(1).text, "kept");
}

}  // namespace
}  // namespace dfn
