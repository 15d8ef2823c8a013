// The abstract writer's text helpers and the writer registry.
#include "TextModelTestSupport.h"
#include "controls/LMDWriter.h"

#include <gtest/gtest.h>

using controls_test::RecordingWriter;

namespace {
// Checks a writer's line ends and indents against the exact text in a string stream, then the
// registry's choice of default class. The registry is shared by the whole program, so its test
// needs it empty at the start and empties it again. This second class lets the checks tell which
// registration won.
class OtherWriter : public RecordingWriter {
    VCL_CLASS(OtherWriter, RecordingWriter)
public:
    explicit OtherWriter(rtl::TStream* s = nullptr) : RecordingWriter(s) {}
};
} // namespace

TEST(LMDWriter, TextHelpersWriteLinesInTheModesLineEndsAndIndent) {
    rtl::TStringStream out;
    RecordingWriter w(&out);
    EXPECT_EQ(w.Mode(), wmWindows);
    w.Writeln("a");
    w.Indent();
    w.Indent();
    w.WriteIndent();
    w.Write("b");
    w.SetMode(wmUnix);
    w.Writeln();
    w.RevIndent();
    w.WriteIndent();
    w.Writeln("c");
    // Two levels of two spaces come before b; the mode changes before its line end, so that one is
    // a bare \n, and one level less leaves two spaces before c.
    EXPECT_EQ(out.DataString(), "a\r\n    b\n  c\n");
    w.RevIndent();
    w.RevIndent();
    EXPECT_EQ(w.GetIndent(), ""); // below 0: no spaces

    RecordingWriter silent; // no stream: the helpers write nothing and raise nothing
    silent.Writeln("x");
    silent.Write("y");
    EXPECT_EQ(silent.Stream(), nullptr);
}

TEST(LMDWriterRegistry, EmptyUntilAWriterRegistersAndTheLaterDefaultWins) {
    EXPECT_TRUE(Writers().empty());
    try {
        DefaultWriterClass();
        FAIL() << "no exception";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Don't have any registered writer...");
    }
    RegisterWriter(WriterClassOf<RecordingWriter>(), {"REC"}, false);
    EXPECT_EQ(DefaultWriterClass(), WriterClassOf<RecordingWriter>()); // no default: the first entry
    RegisterWriter(WriterClassOf<OtherWriter>(), {"OTH"}, true);
    EXPECT_EQ(DefaultWriterClass(), WriterClassOf<OtherWriter>());
    // A class may be registered more than once: this adds a third entry and takes the default from
    // the second.
    RegisterWriter(WriterClassOf<RecordingWriter>(), {}, true);
    EXPECT_EQ(Writers().size(), 3u);
    EXPECT_FALSE(Writers()[1].Default);
    EXPECT_TRUE(Writers()[2].Default);

    rtl::TStringStream out;
    std::unique_ptr<TLMDWriter> made(DefaultWriterClass()->Create(&out));
    EXPECT_EQ(made->Stream(), &out);

    UnregisterWriter(WriterClassOf<RecordingWriter>()); // the first entry of the class only
    EXPECT_EQ(Writers().size(), 2u);
    EXPECT_EQ(Writers()[0].WriterClass, WriterClassOf<OtherWriter>());
    // Removes the entry left by the second registration of this class.
    UnregisterWriter(WriterClassOf<RecordingWriter>());
    UnregisterWriter(WriterClassOf<OtherWriter>());
    UnregisterWriter(WriterClassOf<OtherWriter>()); // none left: nothing
    EXPECT_TRUE(Writers().empty());
}
