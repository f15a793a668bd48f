// What the definition window sends for an existing object: its LD, labels, equation and
// storage class, its install and uninstall, its number format beside the server's default,
// and its hierarchies' description and default. The commands are composed as the window
// composes them and reach the server as it sends them.
#include <set>

#include "DefinitionFixture.h"
#include "Lexer.h"
#include "Store.h"

namespace divoze {
namespace {

// Works on a SALES database with a variable, a formula and a plain dimension. The helpers repeat
// the window's quoting, so that values with quotes, backslashes and line breaks travel through the
// same two levels of reading as in use.
class server_EditRooms : public DefinitionFixture {
 protected:
  void SetUp() override {
    DefinitionFixture::SetUp();
    ASSERT_EQ(D(DfnObj("units", "VARIABLE", "DECIMAL", "Units", "-1,0", "'<time product > ','',' ',0,' ',")).log, "");
    // The equation has to be in vb.Text before the formula double is defined by the next command.
    ASSERT_EQ(D("vb.Text='units * 2'").log, "");
    ASSERT_EQ(D(DfnObj("double", "FORMULA", "DECIMAL", "", "-1,0", "'<time product > ','',' ',0,' ',")).log, "");
    ASSERT_EQ(D(DfnObj("city", "DIMENSION", "TEXT")).log, "");
  }

  // The Director call as the window sends it: every quote of the command written \', and
  // nothing else escaped.
  wire::Reply Sent(const std::string& command) {
    // A command ld 'x' is sent as ld \'x\' inside the quoted argument, and the outer reading
    // restores it.
    std::string text;
    for (char c : command) text += c == '\'' ? std::string("\\'") : std::string(1, c);
    return Run("Call VDL.Director('LOCAL', '" + text + "')");
  }
  // A value inside a quoted argument of a Director command: \ as four, ' as \\'.
  static std::string Nested(const std::string& value) {
    // The value is read twice, first as part of the Director's argument and then as a literal in
    // the command. A quote becomes \\' here and \\\' after Sent; the outer reading leaves \' and
    // the inner one the bare quote. A backslash becomes four, then two, then one. Use this only
    // for values passed on through Sent.
    std::string out;
    for (char c : value) out += c == '\\' ? std::string("\\\\\\\\") : c == '\'' ? std::string("\\\\'") : std::string(1, c);
    return out;
  }
  // The equation box into vb.Text as the window assigns it: each line break as - and a line
  // feed, a hyphen of the user's own at a line end escaped.
  wire::Reply AssignText(const std::string& text) {
    // A hyphen at the end of a line marks a continuation, so the user's own must be told apart
    // from it. The line "units -" followed by another is sent as "units \--" and a line feed:
    // first the escaped hyphen, then the continuation. Hyphens elsewhere go as they are.
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      const bool atLineEnd = i + 1 == text.size() || text[i + 1] == '\n';
      if (c == '\n') value += "-\n";
      else if (c == '\'') value += "\\'";
      else if (c == '-' && atLineEnd) value += "\\-";
      else value += c;
    }
    return Run("VB.TEXT='" + value + "'");
  }
  // Asks only for the named properties; several names are joined by -\N, the written form of a
  // line break.
  std::map<std::string, std::string> Keys(const std::string& name, const std::string& keys) {
    return PropertiesOf(Sent("Call vdl.GetProperty('" + name + "', '" + keys + "')"), name);
  }
  // For replies whose order is not part of what is expected. Repeated rows fall together, so this
  // cannot show a duplicate.
  static std::set<std::string> RowSet(const wire::Reply& r) {
    const std::vector<std::string> rows = Rows(r);
    return std::set<std::string>(rows.begin(), rows.end());
  }
  store::Store& Sales() { return session->databases().Find("SALES")->store(); }
  bool Exists(const std::string& name) { return Sales().KindOf(name).has_value(); }
};

TEST_F(server_EditRooms, TheLdLabelsAndStorageClassReadBackExactly) {
  // Each text could upset the reading of the command: a semicolon separates commands, a quote ends
  // the literal, \' looks like an escape, and the last one tries to close the literal and go on
  // with commands of its own. All must arrive as plain text.
  for (const std::string ld : {"Units; sold", "O'Neil's \\ figures", "a \\' b", "'; cns price;ld x"}) {
    ASSERT_EQ(Sent("cns units;ld '" + Nested(ld) + "'").log, "") << ld;
    EXPECT_EQ(Properties("units")["LD"], ld);
  }
  // ld names no object itself; cns before it decides the target, so double must have stayed
  // untouched.
  EXPECT_EQ(Properties("double")["LD"], "") << "the LD went to the object made current";
  // The key is part of each label, so a label stored under a neighbouring key would be noticed.
  for (const char* key : {"SHORTNAME", "SHORTPLURNAME", "LONGNAME", "LONGPLURNAME"}) {
    const std::string label = std::string(key) + " of O'Neil \\ co";
    ASSERT_EQ(Sent("Call vdl.SetProperty('SALES','units','" + std::string(key) + "," + Nested(label) + "')").log, "");
    EXPECT_EQ(Properties("units")[key], label);
  }
  ASSERT_EQ(Sent("chgdfn units INPLACE").log, "");
  EXPECT_EQ(Properties("units")["CLASS"], "INPLACE");
  ASSERT_EQ(Sent("chgdfn units PERMANENT").log, "");
  EXPECT_EQ(Properties("units")["CLASS"], "PERMANENT");

  // Defined with TEMP to give the refusals below a temporary variable, which cannot be made
  // INPLACE.
  ASSERT_EQ(D(DfnObj("notes", "VARIABLE", "TEXT", "", "-1,0", "'<product > ','',' TEMP ',0,' ',8")).log, "");
  const struct {
    std::string command, says;
  } refusals[] = {
      {"cns nothing", "nothing is not an object"},
      {"chgdfn notes INPLACE", "temporary"},
      {"chgdfn city INPLACE", "only a variable"},
      {"chgdfn units SOMEWHERE", "INPLACE and PERMANENT"},
      {"cns units;ld 'a >>> b'", "cannot hold >>>"},
  };
  // The text >>> is refused in an LD; it is the same mark that closes each entry in the property
  // lists sent by the window.
  for (const auto& r : refusals) EXPECT_NE(Sent(r.command).log.find(r.says), std::string::npos) << r.command;
  // The object chosen with cns belongs to the session. A second session on the same server state
  // has none, although the first has chosen several.
  Session other(*state);
  EXPECT_NE(RunIn(other, "ld 'x'").log.find("cns NAME first"), std::string::npos);
}

TEST_F(server_EditRooms, AnEquationGoesThroughVbTextAndCmpCompilesIt) {
  ASSERT_EQ(AssignText("units -\n2 *\nunits").log, "");
  // The equation is inserted from VB.TEXT on the server, so it needs no quoting inside the
  // Director command.
  ASSERT_EQ(Sent("cns double;&inschars('eq ' VB.TEXT)").log, "");
  // The line breaks of the three-line equation come back as tabs.
  EXPECT_EQ(Properties("double")["FORMULA"], "units -\t2 *\tunits") << "its line breaks kept";
  EXPECT_EQ(Sent("cmp double").log, "");

  ASSERT_EQ(AssignText("units * bogus").log, "");
  // Storing the equation does not check the names in it, so this succeeds although there is no
  // object bogus; only cmp reports it, with line and word.
  ASSERT_EQ(Sent("cns double;&inschars('eq ' VB.TEXT)").log, "");
  const std::string failed = Sent("cmp double").log;
  EXPECT_NE(failed.find("line 1 at 'bogus'"), std::string::npos) << failed;
  EXPECT_EQ(Properties("double")["FORMULA"], "units * bogus") << "kept as given, for the user to mend";

  ASSERT_EQ(AssignText("units >>> 2").log, "");
  EXPECT_NE(Sent("cns double;&inschars('eq ' VB.TEXT)").log.find("cannot hold >>>"), std::string::npos);
  ASSERT_EQ(AssignText("2").log, "");
  EXPECT_NE(Sent("cns units;&inschars('eq ' VB.TEXT)").log.find("only a formula"), std::string::npos);
  EXPECT_NE(Sent("cmp units").log.find("cmp compiles formulas"), std::string::npos);
  // The refused equation with >>> and the one meant for the variable units must both have left the
  // earlier text in place.
  EXPECT_EQ(Properties("double")["FORMULA"], "units * bogus");
}

TEST_F(server_EditRooms, InstallMakesWhatADimensionLacksAndUninstallDeletesExactlyThat) {
  // The second argument asks for the hierarchy objects and the third for the label variables. Here
  // only labels are wanted, and the reply lists each object made as name,KIND.
  const wire::Reply labels = Sent("Call VDL.DmInst('CITY', False, True, True)");
  ASSERT_EQ(labels.log, "");
  EXPECT_EQ(Rows(labels), (std::vector<std::string>{"city.long,VARIABLE", "city.short,VARIABLE"}));
  EXPECT_EQ(Properties("city")["DMINSTALLED"], "TRUE");
  const wire::Reply hier = Sent("Call VDL.DmInst('CITY', True, False, True)");
  EXPECT_EQ(Rows(hier), (std::vector<std::string>{"city.hier,DIMENSION", "city.levels,DIMENSION", "city.parent,RELATION",
                                                  "city.level,RELATION", "city.order,VARIABLE"}));
  EXPECT_EQ(Properties("city.order")["USERDATA"], "FALSE");
  // A repeated install skips what is already there, so its reply has no rows at all.
  EXPECT_TRUE(Sent("Call VDL.DmInst('CITY', True, False, True)").blocks.empty()) << "nothing more to make";
  // The properties give the supporting objects by their role, which is how they are found without
  // building their names.
  std::map<std::string, std::string> k = Keys("CITY", "LONGLABELVAR-\\NSHORTLABELVAR-\\NPARENTREL-\\NORDER");
  EXPECT_EQ(k, (std::map<std::string, std::string>{
                   {"LONGLABELVAR", "city.long"}, {"SHORTLABELVAR", "city.short"}, {"PARENTREL", "city.parent"},
                   {"ORDER", "city.order"}}));

  // The formula and variable get the mark alone.
  for (const char* name : {"UNITS", "DOUBLE"}) {
    const wire::Reply r = Sent("Call VDL.DmInst('" + std::string(name) + "', False, True, True)");
    EXPECT_EQ(r.log, "");
    EXPECT_TRUE(r.blocks.empty()) << name;
    EXPECT_EQ(Properties(name)["MSINSTALLED"], "TRUE");
  }

  // A user's object that has the hierarchy dimension keeps the whole uninstall from running.
  ASSERT_EQ(D(DfnObj("visits", "VARIABLE", "DECIMAL", "", "-1,0", "'<city city.hier > ','',' ',0,' ',")).log, "");
  // visits is laid out over city.hier, so that dimension cannot go. The refusal must come before
  // the first deletion, or city would be left with half of its supporting objects.
  EXPECT_NE(Sent("Call vdl.dmUnInst('CITY','SALES', True)").log.find("visits has it"), std::string::npos);
  EXPECT_TRUE(Exists("city.parent") && Exists("city.order") && Exists("city.hier"));
  // Removed directly in the store, so that nothing stands in the way of the next uninstall.
  Sales().DeleteObject("visits");

  // Adds a stored hierarchy, so the uninstall has to clear it along with the supporting objects.
  Sales().PutHierarchy("city", "STANDARD", "", true);
  // The closing True limits the uninstall to the hierarchy support: five objects go and the two
  // label variables stay.
  const wire::Reply support = Sent("Call vdl.dmUnInst('CITY','SALES', True)");
  EXPECT_EQ(RowSet(support),
            (std::set<std::string>{"city.hier", "city.levels", "city.parent", "city.level", "city.order"}));
  EXPECT_TRUE(Sales().Hierarchies(Sales().Object("city")->id).empty());
  EXPECT_EQ(Properties("city")["DMINSTALLED"], "TRUE") << "the labels stay, and the mark";
  EXPECT_TRUE(Exists("city.long"));

  // Gives the full uninstall a saved selection to remove as well.
  Sales().NewSelection("city", "coastal");
  // Without the closing True everything installed goes, but only the two label variables are still
  // there to be listed.
  const wire::Reply all = Sent("Call vdl.dmUnInst('CITY','SALES')");
  EXPECT_EQ(Rows(all), (std::vector<std::string>{"city.short", "city.long"}));
  EXPECT_EQ(Properties("city")["DMINSTALLED"], "FALSE");
  EXPECT_TRUE(Sales().Selections(Sales().Object("city")->id).empty());
  EXPECT_EQ(Keys("CITY", "LONGLABELVAR-\\NPARENTREL")["LONGLABELVAR"], "");

  // Installed again in one go, uninstalled in one go: the same objects both ways.
  const wire::Reply again = Sent("Call VDL.DmInst('CITY', True, True, True)");
  std::set<std::string> made;
  // The install rows carry the kind, as in city.long,VARIABLE, while the uninstall rows hold names
  // alone, so the part from the comma on is cut off before comparing.
  for (const std::string& row : Rows(again)) made.insert(row.substr(0, row.find(',')));
  const wire::Reply gone = Sent("Call vdl.dmUnInst('CITY','SALES')");
  EXPECT_EQ(RowSet(gone), made);
  // Two label variables and five hierarchy objects. The count also keeps two empty sets from
  // passing as equal.
  EXPECT_EQ(made.size(), 7u);

  EXPECT_NE(Sent("Call VDL.DmInst('NOTHING', False, True, True)").log, "");
  EXPECT_NE(Sent("Call vdl.dmUnInst('CITY','NOWHERE')").log.find("not attached"), std::string::npos);
}

TEST_F(server_EditRooms, UninstallTakesTheDefaultRelationsOfWhatItDeletes) {
  ASSERT_EQ(Run("dtb create 'TVADMIN.DB'\ndtb attach 'TVADMIN.DB' ro").log, "");
  ASSERT_EQ(D("call vdl.DBInst('SALES')").log, "");
  ASSERT_EQ(Sent("Call VDL.DmInst('CITY', True, True, True)").log, "");
  // ADD_REL answers with the id of a new entry, and SET_REL then fills that entry with the
  // dimension, its hierarchy dimension and its parent relation.
  const std::string id = Rows(D("call vdl.RelMnt('ADD_REL')")).at(0);
  ASSERT_EQ(D("call vdl.RelMnt('SET_REL', '" + id + "', 'SALES', 'city', 'city.hier', 'city.parent')").log, "");
  // Shows that the entry is listed before the uninstall; without this, the empty list at the end
  // would prove nothing.
  ASSERT_EQ(Rows(D("call vdl.RelMnt('GET_REL')")), std::vector<std::string>{id});
  ASSERT_EQ(Sent("Call vdl.dmUnInst('CITY','SALES', True)").log, "");
  // The entry named city.hier and city.parent, which are deleted now, so keeping it would leave a
  // default pointing at missing objects.
  EXPECT_TRUE(Rows(D("call vdl.RelMnt('GET_REL')")).empty());
}

TEST_F(server_EditRooms, AnObjectsOwnNumberFormatBesideTheDefault) {
  // Several entries go in one call, each closed by >>>. With na for the database the object is
  // found by its name alone. The currency symbol is a single quote, written by hand in the form
  // Nested would give it.
  ASSERT_EQ(Sent("Call vdl.SetProperty(na,'UNITS','DECIMALDIGITS,3>>>FORMATNEGNUM,(1)>>>CURRSYMBOL,\\\\'>>>')").log, "");
  std::map<std::string, std::string> own =
      PropertiesOf(Sent("Call vdl.GetProperty('units', 'ALL', NA, 'NUMFMT')"), "units");
  // Twelve properties come back although units was given only three; the others are filled in from
  // the server's default.
  EXPECT_EQ(own.size(), 12u);
  EXPECT_EQ(own["DECIMALDIGITS"], "3");
  EXPECT_EQ(own["FORMATNEGNUM"], "(1)");
  EXPECT_EQ(own["CURRSYMBOL"], "'");
  EXPECT_EQ(own["FORMATPOSNUM"], "1") << "the default where it has none of its own";
  EXPECT_EQ(PropertiesOf(Sent("Call TV_MsNumFmtCalc('UNITS')"), "units"), own);

  // Set Default: the nine keys, the recalculations, then the warning naming units.
  const std::string nine =
      "DECIMALDIGITS,1>>>FORMATNEGCURR,($1)>>>FORMATNEGNUM,-1>>>FORMATPOSCURR,$1>>>FORMATPOSNUM,1>>>ISCURRENCY,False>>>"
      "SHOWLEADZERO,True>>>USETHOUSANDSEP,True>>>USEDECIMALSEP,True>>>";
  // The default format is stored under this reserved name, given where an object's name would
  // stand.
  ASSERT_EQ(Sent("Call vdl.SetProperty(na,'TV_MSDEFNUMFMT','" + nine + "')").log, "");
  EXPECT_EQ(Sent("Call TV_MsNumFmtCalc('TV_MSDEFNUMFMT')").log, "");
  const wire::Reply all = Sent("Call TV_MSNFMTCALCALL");
  EXPECT_EQ(all.log, "");
  EXPECT_EQ(all.blocks.size(), 0u);
  EXPECT_EQ(Properties("double")["DECIMALDIGITS"], "1") << "the new default reaches what has no format of its own";
  EXPECT_EQ(Properties("units")["DECIMALDIGITS"], "3");
  const std::string warned = Sent("Call vdl.NumFmtWarn").log;
  // Lists the keys in which an object's own format differs from the new default: 3 against 1
  // digits, (1) against -1. The currency symbol of units is its own too, but it is not among the
  // nine keys just set and is not named.
  EXPECT_NE(warned.find("UNITS in database SALES: DECIMALDIGITS, FORMATNEGNUM\n"), std::string::npos) << warned;
  // double has no format of its own, so it follows the default and there is nothing to warn about.
  EXPECT_EQ(warned.find("DOUBLE"), std::string::npos) << warned;

  // Use Default: the own format goes, and nothing is left to warn of.
  ASSERT_EQ(Sent("Call vdl.DelProperty('units','NUMFMT')").log, "");
  // With its own 3 digits gone units shows the default's 1, and the quote it had as currency
  // symbol is gone too.
  EXPECT_EQ(Properties("units")["DECIMALDIGITS"], "1");
  EXPECT_EQ(Properties("units")["CURRSYMBOL"], "");
  EXPECT_EQ(Sent("Call vdl.NumFmtWarn").log, "");
  EXPECT_NE(Sent("Call vdl.DelProperty('units','LABELS')").log.find("NUMFMT"), std::string::npos);
  EXPECT_NE(Sent("Call vdl.DelProperty('city','NUMFMT')").log.find("only formulas and variables"), std::string::npos);
  EXPECT_NE(Sent("Call TV_MsNumFmtCalc('city')").log, "");
}

TEST_F(server_EditRooms, EveryKeyTheEditsSendIsStoredAndReadBack) {
  // HIERDEFAULT accepts only the name of an existing hierarchy, so the two are made first, neither
  // of them as the default.
  Sales().PutHierarchy("city", "STANDARD", "", false);
  Sales().PutHierarchy("city", "Fiscal", "", false);
  // The number-format keys go as a list to the object found by name (na), the others one
  // at a time to the object of the database.
  const struct {
    // Chooses between the two command forms below. What is read back may differ from what was
    // sent: True and False return in capitals, and fiscal returns as Fiscal, the spelling it was
    // stored with.
    bool format;
    std::string object, key, sent, readBack;
  } cases[] = {
      {false, "units", "SHORTNAME", "Units", "Units"},
      {false, "units", "SHORTPLURNAME", "Unitses", "Unitses"},
      {false, "units", "LONGNAME", "Units sold", "Units sold"},
      {false, "units", "LONGPLURNAME", "Units solds", "Units solds"},
      {false, "units", "DESCRIPTION", "What was sold", "What was sold"},
      {false, "units", "USERDATA", "False", "FALSE"},
      {false, "units", "USERDATA", "True", "TRUE"},
      {true, "units", "CURRSYMBOL", "FF", "FF"},
      {true, "units", "DECIMALDIGITS", "", ""},
      {true, "units", "FORMATNEGCURR", "-$1", "-$1"},
      {true, "units", "FORMATNEGNUM", "1-", "1-"},
      {true, "units", "FORMATPOSCURR", "$1+", "$1+"},
      {true, "units", "FORMATPOSNUM", "+1", "+1"},
      {true, "units", "ISCURRENCY", "True", "TRUE"},
      {true, "units", "SEPDECIMAL", ",", ","},
      {true, "units", "SEPTHOUSAND", ".", "."},
      {true, "units", "SHOWLEADZERO", "False", "FALSE"},
      {true, "units", "USETHOUSANDSEP", "False", "FALSE"},
      {true, "units", "USEDECIMALSEP", "False", "FALSE"},
      {false, "city", "DRILLDIR", "1", "1"},
      {false, "city", "HIERDEFAULT", "fiscal", "Fiscal"},
      {false, "city", "HIERDEFAULT", "", ""},
  };
  // The rows run in order on the same objects. USERDATA is switched off and on again, and the
  // empty HIERDEFAULT at the end must clear the default set by the row before it.
  for (const auto& c : cases) {
    // An empty value still sends its comma, as in DECIMALDIGITS, with nothing after it.
    const std::string entry = c.key + "," + c.sent;
    const std::string command = c.format ? "Call vdl.SetProperty(na,'" + c.object + "','" + entry + ">>>')"
                                         : "Call vdl.SetProperty('SALES','" + c.object + "','" + entry + "')";
    ASSERT_EQ(Sent(command).log, "") << command;
    EXPECT_EQ(Keys(c.object, c.key)[c.key], c.readBack) << c.key << " " << c.sent;
  }
  EXPECT_EQ(Properties("city")["DRILLDIR"], "1");
  EXPECT_NE(Sent("Call vdl.SetProperty('SALES','city','HIERDEFAULT,nowhere')").log.find("not a hierarchy"),
            std::string::npos);
  EXPECT_NE(Sent("Call vdl.GetProperty('units', 'COLOUR')").log.find("COLOUR is not a property"), std::string::npos);
}

TEST_F(server_EditRooms, AHierarchysDescriptionAndDefault) {
  // STANDARD starts as the default, so making Fiscal the default has to take the mark away from
  // it.
  Sales().PutHierarchy("city", "STANDARD", "", true);
  Sales().PutHierarchy("city", "Fiscal", "", false);
  const std::string description = "Stores by O'Neil's \\ areas";
  // Operation 3 replaces a hierarchy's description. The hierarchy is found as fiscal though stored
  // as Fiscal, and the quote and backslash in the text pass through both levels of reading.
  ASSERT_EQ(Sent("Call vdl.HierMnt(3,'city','fiscal','" + Nested(description) + "')").log, "");
  ASSERT_EQ(Sent("Call vdl.SetProperty('SALES','city','HIERDEFAULT,Fiscal')").log, "");
  std::map<std::string, store::HierarchyInfo> h;
  // Keyed by the stored spelling. A missing hierarchy would appear below as a blank entry, whose
  // empty description fails the comparison.
  for (const store::HierarchyInfo& i : Sales().Hierarchies(Sales().Object("city")->id)) h[i.name] = i;
  EXPECT_EQ(h["Fiscal"].description, description);
  EXPECT_TRUE(h["Fiscal"].isDefault);
  EXPECT_FALSE(h["STANDARD"].isDefault) << "one default at a time";
  EXPECT_NE(Sent("Call vdl.HierMnt(3,'city','nowhere','x')").log.find("not a hierarchy of dimension city"),
            std::string::npos);
  EXPECT_NE(Sent("Call vdl.HierMnt(3,'units','fiscal','x')").log.find("not a dimension"), std::string::npos);
  EXPECT_NE(Sent("Call vdl.HierMnt(99,'city')").log.find("no operation 99"), std::string::npos);
}

}  // namespace
}  // namespace divoze
