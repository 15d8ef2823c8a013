// INI and registry storage: where values go, round trips of every value kind with every scrambling mode, numbered
// lists, colour lists and object properties.
#include "ControlsTestSupport.h"
#include "controls/LMDIniCtrl.h"
#include "controls/LMDStrings.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Registry.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using controls_test::TempAppDir;

// gtest builds a new fixture for each test, so settings made on the component last to the end of
// one test and shape its later steps. The directory is declared before the component, so it is
// created first and destroyed last.
struct IniFixture : ::testing::Test {
    TempAppDir app;
    TLMDIniCtrl ini{nullptr};
    std::string IniPath() const { return app / "settings.ini"; }
    // ppFixed makes the component take the path as given; ppProgram would replace its directory,
    // as IniFileNamesAndSections shows. Encoded, CryptMode, Common and User are left alone, so a
    // test can switch from the registry to the file halfway through.
    void UseIniFile() {
        ini.Target = itIniFile;
        ini.IniFile = IniPath();
        ini.IniPrefix = ppFixed;
    }
    // A file not yet written reads as empty text, so a test can take a snapshot before its first
    // write.
    std::string FileText() const { return rtl::FileExists(IniPath()) ? rtl::ReadWholeFile(IniPath()) : ""; }
    std::string Registry(const std::string& key, const std::string& name) {
        rtl::TRegistry reg;
        if (!reg.OpenKey(key, false)) return "<no key>";
        return reg.ValueExists(name) ? reg.ReadString(name) : "<no value>";
    }
};

TEST_F(IniFixture, DefaultsWriteToTheRegistryUnderTheApplicationsPath) {
    ini.WriteInteger("View", "Left", 12);
    ini.WriteString("View", "Caption", "Lotto");
    rtl::TRegistry reg;
    // With no Company or Version set yet, the path is Software, the program's name and the
    // section, without empty levels between them. Passing false keeps OpenKey from creating the
    // key, so it opens only if the component made it.
    ASSERT_TRUE(reg.OpenKey("Software\\test_controls_headless\\View", false));
    EXPECT_EQ(reg.ReadString("Left"), "12") << "integers are stored as texts";
    EXPECT_EQ(ini.ReadInteger("View", "Left", 0), 12);
    // Section and value names are found whatever their case: "view" and "caption" reach what was
    // written as "View" and "Caption".
    EXPECT_EQ(ini.ReadString("view", "caption", ""), "Lotto");
    EXPECT_EQ(ini.ReadString("View", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadInteger("Nothing", "Left", 7), 7);
    // Company becomes a key level before the program's name and Version one after it.
    LMDApplication->Company = "Maker";
    LMDApplication->Version = "2.0";
    EXPECT_EQ(ini.GetRegPath(), "Software\\Maker\\test_controls_headless\\2.0\\");
    // An explicit RegPath replaces the whole composed path, company and version included, and
    // gains the closing backslash.
    ini.RegPath = "Software\\Own";
    EXPECT_EQ(ini.GetRegPath(), "Software\\Own\\");
    ini.RegRoot = rpLocalMachine;
    ini.WriteBool("#ROOT", "Flag", true);
    // A new TRegistry starts at the current user's root, so RootKey has to be set before OpenKey
    // to look where rpLocalMachine sent the value.
    rtl::TRegistry machine;
    machine.RootKey = rtl::HKEY::HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(machine.OpenKey("Software\\Own", false)) << "#ROOT is the key itself";
    EXPECT_EQ(machine.ReadString("Flag"), "1");
    EXPECT_TRUE(ini.ReadBool("#ROOT", "Flag", false));
}

TEST_F(IniFixture, IniFileNamesAndSections) {
    // This has to stay in scope to the end of the test: the Windows directory and later the logon
    // user for SetNetUser come from it.
    controls_test::FakeSystemInfo sys;
    sys.WinDir = app.Path() + "win";
    ini.Target = itIniFile;
    // Without an IniFile the program's name is used, with the extension .INI, in the Windows
    // directory.
    EXPECT_EQ(ini.GetIniName(), app.Path() + "win/test_controls_headless.INI");
    // A bare name gets the same directory and extension as the default name.
    ini.IniFile = "lotto";
    EXPECT_EQ(ini.GetIniName(), app.Path() + "win/lotto.INI");
    ini.IniFile = "/elsewhere/lotto.cfg";
    // ppProgram keeps the name and extension but swaps the directory, so /elsewhere/lotto.cfg
    // becomes lotto.cfg beside the program.
    ini.IniPrefix = ppProgram;
    EXPECT_EQ(ini.GetIniName(), app.Path() + "lotto.cfg");
    ini.IniPrefix = ppFixed;
    EXPECT_EQ(ini.GetIniName(), "/elsewhere/lotto.cfg");

    UseIniFile();
    EXPECT_EQ(ini.GetSectionName(""), "Common") << "before any section was used";
    // With Common off, the user's name and a dot go in front of the section, so "View" is stored
    // as "ann.View".
    ini.Common = false;
    ini.User = "ann";
    ini.WriteInteger("View", "Top", 3);
    EXPECT_EQ(FileText(), "[ann.View]\r\nTop=3\r\n");
    ini.WriteInteger("", "Left", 4); // the last section used
    EXPECT_EQ(FileText(), "[ann.View]\r\nTop=3\r\nLeft=4\r\n");
    ini.Common = true;
    ini.WriteInteger("Layout", "Width", 5);
    // The empty section now stands for Layout, and the read by its full name shows that Height
    // went there.
    ini.WriteInteger("", "Height", 6);
    EXPECT_EQ(ini.ReadInteger("Layout", "Height", 0), 6);
    ini.SetNetUser(true);
    EXPECT_EQ(ini.User, "ann") << "the logon user of the fake";
    ini.Common = false;
    EXPECT_EQ(ini.GetSectionName("View"), "ann.View");
    EXPECT_EQ(ini.GetSectionName("#ROOT"), "ann.#ROOT") << "#ROOT means the key only in the registry";
}

// One value of each kind, written and read back through the component.
struct ValueKinds {
    // Check compares a font read back with literals and not with this object, so a change in the
    // constructor needs the same change there.
    vcl::TFont font;
    ValueKinds() {
        font.SetName("Arial");
        font.SetSize(10);
        font.SetColor(gdi::clWindowText);
        font.SetStyle({vcl::fsBold, vcl::fsUnderline});
    }
    // All values go into the section "Values", which the calling test erases before each round so
    // that nothing from an earlier mode can satisfy Check.
    void Write(TLMDIniCtrl& ini) {
        ini.WriteBool("Values", "Bool", true);
        ini.WriteInteger("Values", "Int", -42);
        // The outer blanks, the equals sign and the quotes are what INI parsing could trim or
        // split on, so a plain file has to protect them.
        ini.WriteString("Values", "Text", "  leading blanks, = and \"quotes\" ");
        ini.WriteFloat("Values", "Float", 2.75);
        ini.WriteDate("Values", "Date", rtl::EncodeDate(2024, 3, 7));
        ini.WriteTime("Values", "Time", rtl::EncodeTime(14, 5, 9, 0));
        ini.WriteDateTime("Values", "DateTime", rtl::EncodeDate(1999, 12, 31) + rtl::EncodeTime(23, 59, 58, 0));
        // One colour is a system colour constant and the next a plain RGB number, so both forms of
        // colour have to survive the trip.
        ini.WriteColor("Values", "Color", gdi::clBtnFace);
        ini.WriteColor("Values", "RGB", 0x123456);
        ini.WriteFont("Values", "Font", font);
        ini.WritePoint("Values", "Point", {-3, 4});
        ini.WriteRect("Values", "Rect", {1, 2, 30, 40});
    }
    // The defaults passed for the stored values differ from what Write stored, for example 0
    // against -42, so a value that was lost cannot pass as read. The mode text merely labels a
    // failure.
    void Check(TLMDIniCtrl& ini, const std::string& mode) {
        EXPECT_TRUE(ini.ReadBool("Values", "Bool", false)) << mode;
        EXPECT_EQ(ini.ReadInteger("Values", "Int", 0), -42) << mode;
        EXPECT_EQ(ini.ReadString("Values", "Text", ""), "  leading blanks, = and \"quotes\" ") << mode;
        EXPECT_DOUBLE_EQ(ini.ReadFloat("Values", "Float", 0), 2.75) << mode;
        EXPECT_EQ(ini.ReadDate("Values", "Date", 0), rtl::EncodeDate(2024, 3, 7)) << mode;
        // Times are fractions of a day, so rounding in the stored text is tolerated up to 1e-9 of
        // a day, which is less than a tenth of a millisecond. The date above is a whole number and
        // is compared exactly.
        EXPECT_NEAR(ini.ReadTime("Values", "Time", 0), rtl::EncodeTime(14, 5, 9, 0), 1e-9) << mode;
        EXPECT_NEAR(ini.ReadDateTime("Values", "DateTime", 0),
                    rtl::EncodeDate(1999, 12, 31) + rtl::EncodeTime(23, 59, 58, 0), 1e-9)
            << mode;
        EXPECT_EQ(ini.ReadColor("Values", "Color", 0), gdi::clBtnFace) << mode;
        EXPECT_EQ(ini.ReadColor("Values", "RGB", 0), 0x123456) << mode;
        vcl::TFont back;
        EXPECT_TRUE(ini.ReadFont("Values", "Font", back)) << mode;
        EXPECT_EQ(back.Name(), "Arial") << mode;
        EXPECT_EQ(back.Size(), 10) << mode;
        EXPECT_EQ(back.Color(), gdi::clWindowText) << mode;
        EXPECT_EQ(back.Style(), (vcl::TFontStyles{vcl::fsBold, vcl::fsUnderline})) << mode;
        // A missing font is reported through the return value, since ReadFont takes no default.
        EXPECT_FALSE(ini.ReadFont("Values", "NoFont", back)) << mode;
        EXPECT_EQ(ini.ReadPoint("Values", "Point", {}), (gdi::TPoint{-3, 4})) << mode;
        EXPECT_EQ(ini.ReadRect("Values", "Rect", {}), (gdi::TRect{1, 2, 30, 40})) << mode;
        // Missing values read as their defaults in every mode.
        EXPECT_EQ(ini.ReadString("Values", "None", "dflt"), "dflt") << mode;
        EXPECT_DOUBLE_EQ(ini.ReadFloat("Values", "None", 1.5), 1.5) << mode;
        EXPECT_EQ(ini.ReadPoint("Values", "None", {7, 8}), (gdi::TPoint{7, 8})) << mode;
        EXPECT_EQ(ini.ReadColor("Values", "None", gdi::clRed), gdi::clRed) << mode;
    }
};

TEST_F(IniFixture, EveryValueKindRoundTripsInEveryModeAndTarget) {
    // The plain row also names a CryptMode, which has no effect while Encoded is false.
    struct Mode {
        const char* name;
        bool encoded;
        TLMDIniCryptMode crypt;
    } modes[] = {{"plain", false, icmKey},
                 {"icmTextKey", true, icmTextKey},
                 {"icmCustom", true, icmCustom},
                 {"icmKey", true, icmKey}};
    // These two handlers serve icmCustom and must undo each other: "abc" is stored as "<abc>", and
    // decoding takes the 3 characters from position 1.
    ini.OnEncodeString = [](vcl::TObject*, std::string& data) { data = "<" + data + ">"; };
    // For an empty text substr would throw, because position 1 lies past its end. The checks for
    // missing values therefore need the default to be returned without a call to this handler.
    ini.OnDecodeString = [](vcl::TObject*, std::string& data) { data = data.substr(1, data.size() - 2); };
    for (bool iniFile : {false, true}) {
        for (const Mode& m : modes) {
            // A scrambled value with a line break cannot live in an INI file line (see the next test).
            if (iniFile && m.crypt == icmKey && m.encoded) continue;
            if (iniFile)
                UseIniFile();
            else
                ini.Target = itRegistry;
            ini.Encoded = m.encoded;
            ini.CryptMode = m.crypt;
            ini.EraseSection("Values");
            ValueKinds values;
            values.Write(ini);
            values.Check(ini, std::string(m.name) + (iniFile ? " in an INI file" : " in the registry"));
        }
    }
    ini.Encoded = true;
    ini.CryptMode = icmTextKey;
    UseIniFile();
    ini.WriteString("Values", "Secret", "abc");
    // A plain TIniFile bypasses the component's decoding and shows the text as it is stored.
    rtl::TIniFile raw(IniPath());
    std::string stored = raw.ReadString("Values", "Secret", "");
    EXPECT_EQ(stored.substr(0, 2), "3:");
    // The stored form is the length of "abc", a colon, and then characters from the 64 between '0'
    // and 'o', so it cannot contain a line break or an equals sign's neighbour in control codes.
    for (char c : stored.substr(2)) EXPECT_TRUE(c >= '0' && c <= 'o') << stored;
    // Decoding runs in the reverse order of writing: the text form is taken off first, then the
    // scrambling.
    EXPECT_EQ(LMDDecode(LMDDecode64(stored), 29347), "abc");
}

TEST_F(IniFixture, ScrambledValuesKeepEveryByteOrAreRefusedWithoutHarmingTheFile) {
    ini.Encoded = true;
    ini.CryptMode = icmKey;
    int refused = 0, kept = 0;
    for (int i = 0; i < 200; ++i) {
        std::string value = "value " + std::to_string(i * 7919);
        // Scrambling the value here with the component's own key predicts what it will try to
        // store, and so which branch below applies.
        std::string scrambled = LMDEncode(value, ini.EncKey);
        bool hasBreak = scrambled.find_first_of("\r\n") != std::string::npos;
        // The registry holds any bytes.
        ini.Target = itRegistry;
        ini.WriteString("Scrambled", "V", value);
        ASSERT_EQ(ini.ReadString("Scrambled", "V", ""), value) << i;
        // An INI file holds every byte but line breaks; a line break is refused and the file stays as it was.
        UseIniFile();
        // Taken anew in each round, because the values kept in earlier rounds have changed the
        // file.
        std::string before = FileText();
        if (hasBreak) {
            EXPECT_THROW(ini.WriteString("Scrambled", "V", value), rtl::EInvalidArgument) << i;
            EXPECT_EQ(FileText(), before) << i;
            ++refused;
        } else {
            ini.WriteString("Scrambled", "V", value);
            ASSERT_EQ(ini.ReadString("Scrambled", "V", ""), value) << i;
            ++kept;
        }
    }
    // Both outcomes must have occurred, otherwise one of the branches would have passed without
    // being run.
    EXPECT_GT(refused, 0);
    EXPECT_GT(kept, 0);
}

TEST_F(IniFixture, NumberedListsEraseTheSectionAndStopAtTheFirstEmptyEntry) {
    UseIniFile();
    rtl::TStringList lines;
    // Twenty lines are offered, but MaxEntries is 16, so File0 to File15 are stored and the last
    // four lines are dropped.
    for (int i = 0; i < 20; ++i) lines.Add("line " + std::to_string(i));
    // WriteStrings erases the section first, so this entry must be gone afterwards; otherwise the
    // count below would be 17.
    ini.WriteString("Recent", "Other", "goes");
    ini.WriteStrings("Recent", "File", lines);
    rtl::TStringList idents;
    ini.ReadSection("Recent", idents);
    EXPECT_EQ(idents.Count(), 16);
    EXPECT_EQ(idents[0], "File0");
    EXPECT_EQ(idents[15], "File15");
    rtl::TStringList back;
    ini.ReadStrings("Recent", "File", back);
    EXPECT_EQ(back.Count(), 16);
    EXPECT_EQ(back[15], "line 15");

    rtl::TStringList gap{"a", "", "c"};
    ini.WriteStringsExt("Gap", "N", 3, gap);
    // The list still holds 16 lines from the read above, so the result also shows that reading
    // replaces the old contents.
    ini.ReadStringsExt("Gap", "N", 3, back);
    EXPECT_EQ(back.ToVector(), (std::vector<std::string>{"a"})) << "reading stops at the first empty entry";

    ini.SetAlphaCounter(true);
    EXPECT_EQ(ini.MaxEntries(), 16);
    // While letters are in use a limit above 26 is ignored, not cut to 26, so the old 16 stays.
    ini.SetMaxEntries(40);
    EXPECT_EQ(ini.MaxEntries(), 16) << "more than 26 letters are refused";
    ini.SetAlphaCounter(false);
    // With numbers 40 is accepted, and the switch to letters then lowers the limit to 26.
    ini.SetMaxEntries(40);
    ini.SetAlphaCounter(true);
    EXPECT_EQ(ini.MaxEntries(), 26);
    EXPECT_EQ(ini.GetCounterIdent(0), "A");
    EXPECT_EQ(ini.GetCounterIdent(25), "Z");
    ini.WriteStrings("Letters", "L", rtl::TStringList{"x", "y"});
    ini.ReadSection("Letters", idents);
    EXPECT_EQ(idents.ToVector(), (std::vector<std::string>{"LA", "LB"}));
}

TEST_F(IniFixture, NumberedListsNeverOverwriteTheirOwnEntriesNorLoseTheStoredList) {
    UseIniFile();
    auto lines = [](int n) {
        rtl::TStringList list;
        for (int i = 0; i < n; ++i) list.Add("line " + std::to_string(i));
        return list;
    };
    rtl::TStringList back;

    // Numbers go on past 255 instead of starting again at 0.
    ini.WriteStringsExt("Long", "N", 300, lines(300));
    ini.ReadStringsExt("Long", "N", 300, back);
    ASSERT_EQ(back.Count(), 300);
    EXPECT_EQ(back[0], "line 0");
    EXPECT_EQ(back[299], "line 299");

    // Letters end at Z: a longer count stores 26 entries, and "a" is not taken for "A".
    ini.SetAlphaCounter(true);
    ini.WriteStringsExt("Letters", "L", 40, lines(40));
    ini.ReadStringsExt("Letters", "L", 40, back);
    ASSERT_EQ(back.Count(), 26);
    EXPECT_EQ(back[0], "line 0");
    EXPECT_EQ(back[25], "line 25");
    // Back to numbers, so that the list stored next uses File0, File1 and File2.
    ini.SetAlphaCounter(false);

    // A list the file cannot hold is refused whole and the stored list stays.
    ini.WriteStrings("Recent", "File", lines(3));
    const std::string before = FileText();
    // One list that must be refused. setUp runs just before the write and changes the fixture's
    // component where the case needs it.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::string prefix;
        rtl::TStringList list;
    } cases[] = {
        {"a line break in a value", [] {}, "File", rtl::TStringList{"ok", "two\nlines"}},
        {"an equals sign in the name", [] {}, "File=", rtl::TStringList{"ok"}},
        {"a scrambled value with a line break",
         [this] {
             ini.Encoded = true;
             ini.CryptMode = icmKey;
         },
         "File", rtl::TStringList{}},
    };
    // The search uses the component's own key. A harmless entry goes in first, so a writer that
    // stored entries one by one would already have changed the file when it reached the bad one.
    for (int i = 0; i < 2000; ++i) { // a value whose scrambled form holds a line break
        std::string value = "value " + std::to_string(i);
        if (LMDEncode(value, ini.EncKey).find_first_of("\r\n") != std::string::npos) {
            cases[2].list.Add("plain");
            cases[2].list.Add(value);
            break;
        }
    }
    // Stops here if the search found no such value, since an empty list would not test the
    // refusal.
    ASSERT_EQ(cases[2].list.Count(), 2);
    for (Case& c : cases) {
        c.setUp();
        EXPECT_THROW(ini.WriteStringsExt("Recent", c.prefix, 16, c.list), rtl::EInvalidArgument) << c.name;
        EXPECT_EQ(FileText(), before) << c.name;
        // Undoes the setUp of the scrambled case; the stored list is plain text and has to be read
        // as such after the loop.
        ini.Encoded = false;
    }
    ini.ReadStrings("Recent", "File", back);
    EXPECT_EQ(back.ToVector(), (std::vector<std::string>{"line 0", "line 1", "line 2"}));
}

TEST_F(IniFixture, ColourListsUseTheSectionAsGiven) {
    UseIniFile();
    ini.Common = false;
    ini.User = "ann";
    // Neither the user prefix nor the scrambling applies to colour lists: the section stays
    // "[Custom]" and the values stay readable.
    ini.Encoded = true;
    // The entry without an equals sign is skipped when writing, and the "old" entry in the list
    // below is dropped when reading.
    rtl::TStringList colors{"ColorA=FFFFFF", "no pair here", "ColorB=C0C0C0"};
    ini.WriteColorList("Custom", colors);
    EXPECT_EQ(FileText(), "[Custom]\r\nColorA=FFFFFF\r\nColorB=C0C0C0\r\n");
    rtl::TStringList back{"old"};
    ini.ReadColorList("Custom", back);
    EXPECT_EQ(back.ToVector(), (std::vector<std::string>{"ColorA=FFFFFF", "ColorB=C0C0C0"}));
}

// The stored number is the position in this list, so tkThird is written as 2; reordering the names
// would change the meaning of stored values.
VCL_ENUM(TTestKind, tkFirst, tkSecond, tkThird)
using TTestKinds = rtl::TSet<TTestKind>;

// An object whose described properties WriteObject and ReadObject walk through. Each kind of
// property they convert here has one member: integer, enumeration, set, float, text and boolean.
class TTestSettingsObject : public vcl::TPersistent {
    VCL_CLASS(TTestSettingsObject, vcl::TPersistent)
public:
    static void DescribeClass(vcl::TClassBuilder& p) {
        // The defaults named here decide what is left out when writing, so they have to match the
        // initial values of the fields below.
        p.Prop("Count", &TTestSettingsObject::Count).Default(5);
        p.Prop("Kind", &TTestSettingsObject::Kind).Default(tkFirst);
        p.Prop("Kinds", &TTestSettingsObject::Kinds);
        p.Prop("Ratio", &TTestSettingsObject::Ratio);
        p.Prop("Title", &TTestSettingsObject::Title);
        p.Prop("Visible", &TTestSettingsObject::Visible).Default(true);
        // Stored(false) keeps the property out of the file even when its value has changed.
        p.Prop("Hidden", &TTestSettingsObject::Hidden).Stored(false);
    }
    int Count = 5;
    TTestKind Kind = tkFirst;
    TTestKinds Kinds;
    double Ratio = 0;
    std::string Title;
    bool Visible = true;
    int Hidden = 0;
};

TEST_F(IniFixture, ObjectPropertiesAreStoredWhenTheyDifferFromTheirDefaults) {
    UseIniFile();
    TTestSettingsObject source;
    source.Kind = tkThird;
    source.Kinds = {tkFirst, tkThird};
    source.Ratio = 0.5;
    source.Title = "Draws";
    source.Hidden = 9;
    ini.WriteObject("Object", source);
    rtl::TStringList values;
    rtl::TIniFile(IniPath()).ReadSectionValues("Object", values);
    // Kinds is stored as bits: tkFirst is 1 and tkThird is 4, which makes 5. Count and Visible
    // still have their defaults and Hidden is not stored, so all three are absent.
    EXPECT_EQ(values.ToVector(), (std::vector<std::string>{"Kind=2", "Kinds=5", "Ratio=0.5", "Title=Draws"}));

    TTestSettingsObject target;
    // Both numbers differ from the defaults and from the source, so they show that reading leaves
    // properties without a stored value untouched.
    target.Count = 8;
    target.Hidden = 3;
    ini.ReadObject("Object", target);
    EXPECT_EQ(target.Count, 8) << "a missing value keeps the current one";
    EXPECT_EQ(target.Kind, tkThird);
    EXPECT_EQ(target.Kinds, (TTestKinds{tkFirst, tkThird}));
    EXPECT_DOUBLE_EQ(target.Ratio, 0.5);
    EXPECT_EQ(target.Title, "Draws");
    EXPECT_EQ(target.Hidden, 3);
}

TEST_F(IniFixture, MalformedStoredTextsRaiseTheConversionError) {
    UseIniFile();
    // Written as plain strings, these are accepted; the conversion fails in the typed reads, which
    // raise an error and do not fall back to the default.
    ini.WriteString("Bad", "Date", "yesterday");
    ini.WriteString("Bad", "Float", "1,5x");
    ini.WriteString("Bad", "Color", "clNoSuchColour");
    EXPECT_THROW(ini.ReadDate("Bad", "Date", 0), rtl::EConvertError);
    EXPECT_THROW(ini.ReadFloat("Bad", "Float", 0), rtl::EConvertError);
    EXPECT_THROW(ini.ReadColor("Bad", "Color", 0), rtl::EConvertError);
    // The stored "yesterday" is plain text without the length and colon of the text form, so
    // decoding it raises the same error.
    ini.Encoded = true;
    ini.CryptMode = icmTextKey;
    EXPECT_THROW(ini.ReadString("Bad", "Date", ""), rtl::EConvertError) << "not written by the component";
    ini.Encoded = false;
    ini.DeleteKey("Bad", "Date");
    EXPECT_EQ(ini.ReadString("Bad", "Date", "gone"), "gone");
    rtl::TStringList sections;
    ini.ReadSections(sections);
    // Deleting one value leaves the section in place, because Float and Color are still in it.
    EXPECT_EQ(sections.ToVector(), (std::vector<std::string>{"Bad"}));
}

} // namespace
