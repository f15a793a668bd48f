// The rules of the definition window's fields without a window: the Define button, the data
// type, the storage, the dimension picker, the key filters and the label defaults.
#include "DfnCheckBoxes.h"
#include "DfnDefine.h"
#include "DfnFields.h"
#include "DfnFixture.h"
#include "DfnPicker.h"

namespace dfn {
namespace {

// Puts a definition form into a chosen state and checks which controls are then enabled, emptied
// or filled. A case gets its form from Laid, which takes the object kind and whether the object is
// new, and acts on it through the User... calls, so that the form's own reactions run. Where a
// single rule function is under test, the fields are assigned directly and the function is called
// by hand. The table tests lay a fresh form for each row, except the key filter test, whose rows
// share one form.
class dfn_Rules : public DfnTest {
 protected:
  // Goes through UserPicked rather than assigning the index, because the cases check what the form
  // does in response to a pick.
  void Pick(DfnForm& f, const QString& type) { f.UserPicked(f.cboDfn(1), f.cboDfn(1).Find(type)); }
};

TEST_F(dfn_Rules, DefineIsEnabledOnlyWhenADefinitionCanBeSent) {
  const struct {
    const char* kind;
    const char* name;
    const char* type;  // "" none chosen
    const char* equation;
    // Matters in the FORMULA rows: with an equation and no type, "units*2" alone is enough while
    // this is false, but not once it is true, since the type is then needed as well.
    bool sql;
    bool enabled;
  } cases[] = {
      {"MODEL", "plan", "", "", false, true},           {"MODEL", "", "", "", false, false},
      {"PROGRAM", "report", "NONE", "", false, true},   {"PROGRAM", "", "NONE", "", false, false},
      {"VARIABLE", "units", "Decimal", "", false, true}, {"VARIABLE", "units", "", "", false, false},
      {"VARIABLE", "", "Decimal", "", false, false},    {"DIMENSION", "city", "Text", "", false, true},
      {"FORMULA", "f", "Decimal", "units*2", false, true}, {"FORMULA", "f", "Decimal", "", false, false},
      {"FORMULA", "f", "", "units*2", false, true},     {"FORMULA", "f", "", "units*2", true, false},
      {"FORMULA", "f", "Decimal", "units*2", true, true},
  };
  for (const auto& c : cases) {
    auto f = Laid(c.kind, true);
    f->txtDfn(0).text = c.name;
    f->txtDfn(3).text = c.equation;
    f->chkDfn(7).value = c.sql;
    // Index and text are both set by hand, so the row depends on EnableDefineButton alone and not
    // on the events that normally lead to it.
    f->cboDfn(1).listIndex = f->cboDfn(1).Find(c.type);
    f->cboDfn(1).text = c.type;
    EnableDefineButton(*f);
    EXPECT_EQ(f->cmdDfn(1).enabled, c.enabled) << c.kind << " '" << c.name << "' '" << c.type << "'";
  }
}

TEST_F(dfn_Rules, TheDataTypeDecidesWidthInPlaceDimensionsAndTheFormatTab) {
  const struct {
    const char* kind;
    const char* type;
    bool install;
    // The last value is compared just where formatTab is true and the kind is not DIMENSION. In
    // the other rows, such as VARIABLE Text, it is a filler and says nothing about the rule.
    bool width, inPlace, dimensions, formatTab, decimals;
  } cases[] = {
      {"VARIABLE", "Decimal", true, false, true, true, true, true},
      {"VARIABLE", "Shortinteger", true, false, true, true, true, false},
      {"VARIABLE", "Decimal", false, false, true, true, false, true},
      {"VARIABLE", "Text", true, true, true, true, false, true},
      {"VARIABLE", "Integer", true, true, true, true, true, false},
      {"VARIABLE", "Boolean", true, true, true, true, false, true},
      {"FORMULA", "Text", true, false, true, true, false, true},
      {"DIMENSION", "Text", false, true, true, false, false, true},
      {"DIMENSION", "Month", false, false, true, false, false, true},
      {"DIMENSION", "Conjoint", false, false, true, true, false, true},
  };
  for (const auto& c : cases) {
    auto f = Laid(c.kind, true);
    // Install has to be set before the pick, because the pick works out the Format tab from both:
    // an installed Decimal variable opens it, the same variable without Install does not.
    f->chkDfn(3).value = c.install;
    // A width and a selected dimension are put in first so that the pick has something to clear.
    // For DIMENSION Month the "12" becomes empty and the count of selected dimensions falls from 1
    // to 0.
    f->txtDfn(4).text = "12";
    f->AddItem(f->lstDfn(1), "region");
    Pick(*f, c.type);
    const std::string what = std::string(c.kind) + " " + c.type;
    EXPECT_EQ(f->txtDfn(4).enabled, c.width) << what;
    EXPECT_EQ(f->txtDfn(4).text.isEmpty(), !c.width) << what << ": a width it takes none of is emptied";
    EXPECT_EQ(f->chkDfn(2).enabled, c.inPlace) << what;
    EXPECT_EQ(f->lstDfn(0).enabled, c.dimensions) << what;
    EXPECT_EQ(f->lstDfn(1).Count(), c.dimensions ? 1 : 0) << what;
    // The Format tab is left unchecked for dimensions, so the last two values of their rows are
    // not used.
    if (std::string(c.kind) != "DIMENSION") {
      EXPECT_EQ(f->tabDfn().TabEnabled(2), c.formatTab) << what;
      if (c.formatTab) {
        EXPECT_EQ(f->cboDfn(2).enabled, c.decimals) << what;
      }
    }
  }
}

TEST_F(dfn_Rules, StorageAndInstallRules) {
  auto f = Laid("VARIABLE", true);
  Pick(*f, "Text");
  EXPECT_FALSE(f->chkDfn(2).enabled) << "a text variable without a width";
  // A text variable can be stored in place once its width is known, so typing "8" is enough to
  // enable the box without picking the type again.
  f->UserTyped(f->txtDfn(4), "8");
  EXPECT_TRUE(f->chkDfn(2).enabled);
  f->UserClicked(f->chkDfn(2));
  EXPECT_TRUE(f->chkDfn(2).value);
  f->UserClicked(f->optDfn(2));
  EXPECT_FALSE(f->chkDfn(2).enabled);
  EXPECT_FALSE(f->chkDfn(2).value) << "Temporary unticks In-Place";
  f->UserClicked(f->optDfn(1));
  EXPECT_TRUE(f->chkDfn(2).enabled);

  // No type chosen is no numeric type: Install alone does not open the Format tab.
  auto v = Laid("VARIABLE", true);
  v->UserClicked(v->chkDfn(3));
  EXPECT_FALSE(v->tabDfn().TabEnabled(2));
  Pick(*v, "Integer");
  EXPECT_TRUE(v->tabDfn().TabEnabled(2));
  // The second click on the same box clears Install, and the Format tab closes although Integer is
  // still the chosen type.
  v->UserClicked(v->chkDfn(3));
  EXPECT_FALSE(v->tabDfn().TabEnabled(2));

  auto d = Laid("DIMENSION", true);
  d->UserClicked(d->chkDfn(3));
  EXPECT_TRUE(d->chkDfn(1).enabled);
  d->UserClicked(d->chkDfn(1));
  EXPECT_TRUE(d->fraDfn(8).visible) << "Hierarchical shows the Hierarchy Info frame";
  d->UserClicked(d->chkDfn(3));
  EXPECT_FALSE(d->chkDfn(1).value) << "clearing Install clears Hierarchical";
  EXPECT_FALSE(d->chkDfn(1).enabled);
  int sent = 0;
  // The hook is set after the earlier clicks, so the count covers the single click that follows.
  Hooks().ApplyPropertyChange = [&](DfnForm&, const QString&) { ++sent; };
  d->UserClicked(d->chkDfn(0));
  EXPECT_EQ(sent, 1) << "the property hook decides what DEFINE mode sends";
}

TEST_F(dfn_Rules, ThePickerKeepsItsOrderAndItsLimit) {
  // The second argument false lays the form for an object that already exists.
  auto e = Laid("VARIABLE", false);
  e->AddItem(e->lstDfn(1), "time");
  e->UserPicked(e->lstDfn(1), 0);
  EXPECT_FALSE(e->cmdDfn(4).enabled) << "an existing object's dimensions are not moved";

  auto f = Laid("VARIABLE", true);
  EXPECT_FALSE(f->cmdDfn(3).enabled) << "nothing picked";
  EXPECT_EQ(f->lstDfn(0).Texts(), (QStringList{"product", "region", "time"})) << "the chosen database's dimensions";
  f->UserPicked(f->lstDfn(0), 2);
  EXPECT_TRUE(f->cmdDfn(3).enabled);
  f->UserClicked(f->cmdDfn(3));
  // With "time" moved out, the list is product, region, so index 0 is now product.
  f->UserPicked(f->lstDfn(0), 0);
  // A double click moves the picked entry without the button.
  f->UserDoubleClicked(f->lstDfn(0));
  EXPECT_EQ(f->lstDfn(1).Texts(), (QStringList{"time", "product"})) << "Selected in the order of the moves";
  EXPECT_FALSE(f->cmdDfn(3).enabled) << "the button just used has no pick to move";
  EXPECT_TRUE(f->cmdDfn(6).enabled);
  f->lblDfn(2).caption = "TIME, sparse <PRODUCT>";
  // The 3 is put on "time", which is then moved back. "product" takes over index 0 and must show 0
  // there, and the caption that still named both dimensions must return to "None".
  f->lstDfn(1).items[0].itemData = 3;
  f->UserPicked(f->lstDfn(1), 0);
  f->UserClicked(f->cmdDfn(4));
  EXPECT_EQ(f->lstDfn(0).Texts(), (QStringList{"region", "time"})) << "back to its sorted place";
  EXPECT_EQ(f->lblDfn(2).caption, "None");
  EXPECT_EQ(f->lstDfn(1).items[0].itemData, 0);

  // The numbers are padded to two digits, d00 to d32, so that their text order is also their
  // number order. With region and time this makes 35 available entries.
  for (int i = 0; i < 33; ++i) f->AddItem(f->lstDfn(0), QString("d%1").arg(i, 2, 10, QChar('0')));
  // One dimension is already selected, so 31 moves reach the limit of 32. Four entries stay
  // available, which means the next pick is refused because of the limit and not because the list
  // ran out.
  for (int i = 0; i < 31; ++i) {
    f->UserPicked(f->lstDfn(0), 0);
    f->UserClicked(f->cmdDfn(3));
  }
  ASSERT_EQ(f->lstDfn(1).Count(), 32);
  f->UserPicked(f->lstDfn(0), 0);
  EXPECT_FALSE(f->cmdDfn(3).enabled) << "32 selected";
  // The double click bypasses the disabled button, so it has to respect the limit itself.
  f->UserDoubleClicked(f->lstDfn(0));
  EXPECT_EQ(f->lstDfn(1).Count(), 32);
}

TEST_F(dfn_Rules, KeyFilters) {
  auto f = Laid("VARIABLE", true);
  // A name may not begin with a digit: '1' is refused in an empty box and accepted after "u". The
  // width box takes digits for Text and Boolean but not for Integer, while Backspace passes even
  // there.
  const struct {
    Control* box;
    const char* text;
    const char* type;
    int key;
    // The key that reaches the box; 0 means it was swallowed.
    int kept;
    bool beep;
  } cases[] = {
      {&f->txtDfn(0), "", "", 'u', 'u', false},   {&f->txtDfn(0), "", "", '1', 0, true},
      {&f->txtDfn(0), "u", "", '1', '1', false},  {&f->txtDfn(0), "u", "", '.', '.', false},
      {&f->txtDfn(0), "u", "", ' ', 0, true},     {&f->txtDfn(4), "", "Text", '7', '7', false},
      {&f->txtDfn(4), "", "Text", 'x', 0, true},  {&f->txtDfn(4), "", "Integer", '7', 0, true},
      {&f->txtDfn(4), "", "Boolean", '1', '1', false}, {&f->txtDfn(4), "", "Integer", kBackspace, kBackspace, false},
      {&f->txtDfn(1), "", "", '\'', '\'', false},
  };
  for (const auto& c : cases) {
    // The cast holds because every row points to one of the form's text boxes. Text and type are
    // both set for each row, as the form is shared and would otherwise keep those of the row
    // before.
    static_cast<TextBox*>(c.box)->text = c.text;
    f->cboDfn(1).text = c.type;
    EXPECT_EQ(KeyPressed(*f, *c.box, c.key), (KeyFilterResult{c.kept, c.beep})) << c.box->Key().toStdString() << " "
                                                                                  << char(c.key);
  }
  // A separator box takes one character: a second replaces the first.
  f->cboDfn(8).text = ",";
  // The filter writes the new character itself and returns 0. If it let the key through as well,
  // the box would end up with two characters.
  EXPECT_EQ(KeyPressed(*f, f->cboDfn(8), '.'), (KeyFilterResult{0, false}));
  EXPECT_EQ(f->cboDfn(8).text, ".");
  f->cboDfn(9).text = "";
  // With an empty box there is nothing to replace, so the key passes in the normal way.
  EXPECT_EQ(KeyPressed(*f, f->cboDfn(9), ','), (KeyFilterResult{',', false}));
  // The generated equation of an SQL formula takes no typing.
  f->chkDfn(7).value = true;
  EXPECT_EQ(KeyPressed(*f, f->txtDfn(3), 'x'), (KeyFilterResult{0, false}));
}

TEST_F(dfn_Rules, TypingANameFillsTheLabels) {
  auto d = Laid("DIMENSION", true);
  // The labels get a capital and small letters, UNITS to Units. The plural ones simply add an "s"
  // without looking at the ending, hence "Unitss".
  d->UserTyped(d->txtDfn(0), "UNITS");
  EXPECT_EQ(d->txtDfn(2).text, "Units");
  EXPECT_EQ(d->txtDfn(8).text, "Units");
  EXPECT_EQ(d->txtDfn(5).text, "Unitss");
  EXPECT_EQ(d->txtDfn(7).text, "Unitss");
  EXPECT_TRUE(g_bDfnChanged);
  auto p = Laid("PROGRAM", true);
  p->UserTyped(p->txtDfn(0), "report");
  EXPECT_EQ(p->txtDfn(2).text, "") << "a program has no descriptions";
  EXPECT_TRUE(p->cmdDfn(1).enabled);
}

}  // namespace
}  // namespace dfn
