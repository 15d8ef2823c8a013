// Tests of the runtime's streams and string lists (Classes.h).
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "tests/platform/rtl/FileSizeLimit.h"
#include "tests/platform/rtl/WholeFileSave.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rtl;
using testing_support::FileSizeLimit;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(TStringList, LoadsAnyLineEndAndSavesCrLf) {
    TempDir dir;
    struct Case {
        const char* bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"", {}},
        {"x", {"x"}},
        {"\r\n", {""}},
    };
    for (const auto& c : cases) {
        WriteFile(dir / "f.ini", c.bytes);
        TStringList l;
        // The file was written as f.ini, so on a case-sensitive file system the load has to find
        // it by ignoring case.
        l.LoadFromFile(dir / "F.INI");
        // A line end closes a line and does not open another, so "\r\n" is one empty line while an
        // empty file has none.
        EXPECT_EQ(l.ToVector(), c.lines) << c.bytes;
    }
    TStringList l{"0", "", "3"};
    l.SaveToFile(dir / "out.ini");
    EXPECT_EQ(ReadFile(dir / "out.ini"), "0\r\n\r\n3\r\n");
}

TEST(TStringList, MissingFileAndBadIndexRaiseTheFrameworkErrors) {
    TempDir dir;
    TStringList l;
    try {
        l.LoadFromFile(dir / "nothere.ini");
        // Without this a load that raised nothing would pass; it records the failure and lets the
        // later checks run.
        ADD_FAILURE();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message, "Cannot open file " + (dir / "nothere.ini"));
    }
    l.Add("a");
    try {
        // One line was added, so 0 is the only valid index.
        l.Get(1);
        ADD_FAILURE();
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message, "List index out of bounds (1)");
    }
    EXPECT_THROW(l.Delete(-1), EStringListError);
    EXPECT_THROW(l.Insert(3, "x"), EStringListError);
    // The missing folder is noticed when the file is created, hence not an EWriteError.
    EXPECT_THROW(l.SaveToFile(dir / "no/such/folder.ini"), EFCreateError);
}

TEST(TStringList, AFailedSaveLeavesTheFileAsItWas) {
    TempDir dir;
    const std::string old = "[Main]\r\nWidth=10\r\n";
    WriteFile(dir / "Filters.INI", old);
    TStringList big;
    // Each line takes 62 bytes with its CR LF, so the text is 24800 bytes, well past the limit
    // below.
    for (int i = 0; i < 400; ++i) big.Add(std::string(60, 'x'));
    {
        FileSizeLimit limit(4096); // the new text needs more: its write fails as on a full disk
        EXPECT_THROW(big.SaveToFile(dir / "filters.ini"), EWriteError);
        // The save beneath the list is tried too, under another spelling of the same file name.
        EXPECT_THROW(WriteWholeFile(dir / "FILTERS.INI", big.Text()), EWriteError);
    }
    EXPECT_EQ(ReadFile(dir / "Filters.INI"), old);
    // Comparing the whole listing also shows that no second file appeared under one of the other
    // spellings.
    EXPECT_EQ(ListFiles(dir.Path(), "*"), std::vector<std::string>{"Filters.INI"}); // no scratch file stays

    // A save that succeeds replaces the content under the file's own spelling.
    TStringList small{"[Main]", "Width=11"};
    small.SaveToFile(dir / "FILTERS.ini");
    EXPECT_EQ(ReadFile(dir / "Filters.INI"), "[Main]\r\nWidth=11\r\n");
    EXPECT_EQ(ListFiles(dir.Path(), "*"), std::vector<std::string>{"Filters.INI"});

    // A file the user may not write is refused, not replaced.
    ::chmod((dir / "Filters.INI").c_str(), 0444);
    if (::access((dir / "Filters.INI").c_str(), W_OK) != 0) { // root may write anyway
        // Replacing a file by a rename needs write permission on its folder, not on the file, so
        // the read-only mode alone would not stop such a save; the refusal has to come from the
        // save itself.
        EXPECT_THROW(big.SaveToFile(dir / "Filters.INI"), EFCreateError);
        EXPECT_EQ(ReadFile(dir / "Filters.INI"), "[Main]\r\nWidth=11\r\n");
    }
}

// The lists' and the memory streams' files are whole-file saves: a failure halfway keeps the earlier file, and a
// save keeps the file's mode and a link to it.
TEST(SaveToFile, OfAListOrAMemoryStreamReplacesTheFileWhole) {
    // Each save must write the same bytes every time it is called, because the helper compares a
    // later save with the bytes of a first one. It must also write at least two bytes, as the
    // helper's size limit is half of them.
    const struct {
        const char* what;
        std::function<void(const std::string&)> save;
    } cases[] = {
        {"string list",
         [](const std::string& Name) {
             TStringList lines;
             for (int i = 0; i < 100; ++i) lines.Add("line " + std::to_string(i));
             lines.SaveToFile(Name);
         }},
        {"memory stream", [](const std::string& Name) { TStringStream(std::string(1000, '\x01')).SaveToFile(Name); }},
    };
    for (const auto& c : cases) {
        // The checks sit in a shared helper, so the trace tells which of the two savers failed.
        SCOPED_TRACE(c.what);
        testing_support::ExpectWholeFileSave(c.save);
    }
}

TEST(TStringList, GoesThroughStreamsFromTheirPositionAsCrLfText) {
    TStringList lines{"one", "", "three"};
    TMemoryStream stream;
    stream.WriteString("head");
    // The list is written at the stream's position, directly after "head" and with no separator.
    lines.SaveToStream(stream);
    EXPECT_EQ(stream.Bytes(), "headone\r\n\r\nthree\r\n");

    TStringStream mixed("skip|a\nb\rc\r\nd");
    // Position 5 is just past "skip|", so loading starts at the "a".
    mixed.SetPosition(5);
    TStringList read{"old"};
    read.LoadFromStream(mixed);
    // Loading replaces the list, so "old" is gone, and the three kinds of line end may be mixed in
    // one text.
    EXPECT_EQ(read.ToVector(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(mixed.Position(), mixed.Size());
    read.LoadFromStream(mixed); // nothing left: no lines
    // A load that finds no bytes still clears the earlier lines.
    EXPECT_EQ(read.Count(), 0);
}

TEST(TStringList, EditsSortsAndSearches) {
    TStringList l;
    l.Add("b");
    l.Add("C");
    l.Insert(0, "a");
    l.Add("B");
    EXPECT_EQ(l.Text(), "a\r\nb\r\nC\r\nB\r\n");
    // The search ignores case: "c" finds the "C" at index 2.
    EXPECT_EQ(l.IndexOf("c"), 2);
    EXPECT_EQ(l.IndexOf("z"), -1);
    // This removes "B", which equals "b" when case is ignored, so the sorted order below has no
    // tie in it.
    l.Delete(3);
    l.Sort();
    // Sorting ignores case as well; by byte value "C" would come before "a".
    EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"a", "b", "C"}));
    TStringList numbers{"10", "9", "01"};
    numbers.Sort(); // as text
    EXPECT_EQ(numbers.ToVector(), (std::vector<std::string>{"01", "10", "9"}));
    TStringList sorted;
    sorted.SetSorted(true);
    sorted.Add("m");
    sorted.Add("a");
    sorted.Add("M");
    // "M" counts as a duplicate of "m" and is dropped, and the spelling added first stays.
    EXPECT_EQ(sorted.ToVector(), (std::vector<std::string>{"a", "m"}));
    // A sorted list chooses the place of a line itself, so an insert at a given index is refused,
    // even at 0.
    EXPECT_THROW(sorted.Insert(0, "z"), EStringListError);
    int changes = 0;
    TStringList watched;
    watched.OnChange = [&] { ++changes; };
    // The two additions up to EndUpdate are reported as one change, not as two.
    watched.BeginUpdate();
    watched.Add("1");
    watched.Add("2");
    watched.EndUpdate();
    EXPECT_EQ(changes, 1);
}

TEST(TStringList, CommaTextAndValues) {
    TStringList l;
    // The blank after a comma is skipped, a doubled quote inside quotes stands for one quote, and
    // two commas in a row give an empty entry.
    l.SetCommaText("a, \"b c\",\"d\"\"e\",,f");
    EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"a", "b c", "d\"e", "", "f"}));
    // Quotes come back just where the entry needs them: for a blank, for a quote, and for the
    // empty entry.
    EXPECT_EQ(l.CommaText(), "a,\"b c\",\"d\"\"e\",\"\",f");
    TStringList v{"Name=x", "Size=10"};
    EXPECT_EQ(v.Values("size"), "10");
    v.SetValue("Size", "12");
    // The name is matched without regard to case, and setting an existing name changes its line in
    // place.
    EXPECT_EQ(v.Get(1), "Size=12");
}

TEST(Streams, ReadAndWriteErrorsAreRaised) {
    TempDir dir;
    {
        // The block ends the writer's life before the file is opened again for reading.
        TFileStream f(dir / "s.bin", fmCreate);
        f.WriteString("abcdef");
        EXPECT_EQ(f.Size(), 6);
    }
    TFileStream f(dir / "S.BIN", fmOpenRead);
    char buf[4];
    f.ReadBuffer(buf, 4);
    EXPECT_EQ(std::string(buf, 4), "abcd");
    // Two of the six bytes are left. ReadBuffer gives all it was asked for or raises, so a caller
    // need not check for a short read.
    EXPECT_THROW(f.ReadBuffer(buf, 4), EReadError);
    EXPECT_THROW(f.WriteBuffer("x", 1), EWriteError);
    EXPECT_THROW(TFileStream(dir / "none", fmOpenRead), EFOpenError);
    EXPECT_THROW(TFileStream(dir / "no/dir", fmCreate), EFCreateError);

    TMemoryStream m;
    m.WriteString("hello");
    m.SetPosition(1);
    char two[2];
    m.ReadBuffer(two, 2);
    EXPECT_EQ(std::string(two, 2), "el");
    EXPECT_THROW(m.ReadBuffer(buf, 3), EReadError); // two bytes are left
    // The whole stream is saved, although the position has moved past the start.
    m.SaveToFile(dir / "m.bin");
    EXPECT_EQ(ReadFile(dir / "m.bin"), "hello");
}

// Bytes appended from another open file: a range of it between other writes, a range past its end, and a pipe (no
// offsets to read at) are read errors.
TEST(Streams, BufferedWriterAppendsFromAnOpenFile) {
    TempDir dir;
    std::string source;
    for (int i = 0; i < 50000; ++i) source += static_cast<char>('a' + i % 26);
    testing_support::WriteFile(dir / "source.txt", source);
    const int from = ::open((dir / "source.txt").c_str(), O_RDONLY);
    ASSERT_GE(from, 0);
    {
        TBufferedFileWriter w(dir / "copy.txt", 4096);
        w.Write("head:");
        // The arguments are the open file, the offset and the byte count. The range is far larger
        // than the 4096-byte buffer, and "head:" is still waiting to be written when it comes.
        w.AppendFrom(from, 7, 40000);
        w.Write(":tail");
        EXPECT_EQ(w.BytesWritten(), 40010);
        // 49990 + 20 is ten bytes past the source's end.
        EXPECT_THROW(w.AppendFrom(from, 49990, 20), EReadError);
    }
    // The comparison stops at 40010, so it does not depend on what the failed append may have left
    // behind.
    EXPECT_EQ(testing_support::ReadFile(dir / "copy.txt").substr(0, 40010),
              "head:" + source.substr(7, 40000) + ":tail");
    ::close(from);

    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // The pipe holds as many bytes as are asked for, so the error below cannot come from too
    // little data.
    ASSERT_EQ(::write(pipeEnds[1], "0123456789", 10), 10);
    ::close(pipeEnds[1]);
    {
        TBufferedFileWriter w(dir / "piped.txt", 4096);
        EXPECT_THROW(w.AppendFrom(pipeEnds[0], 0, 10), EReadError); // a pipe has no offsets to read at
    }
    ::close(pipeEnds[0]);
}

// Pieces of a quarter of the buffer and more go to the file without a copy into the buffer: mixed with small pieces,
// buffered before them or not, every byte lands in order.
TEST(Streams, BufferedWriterKeepsTheOrderOfLargeAndSmallPieces) {
    TempDir dir;
    std::string expected;
    {
        TBufferedFileWriter w(dir / "mixed.txt", 4096);
        // A quarter of the buffer is 1024, so the sizes lie on both sides of it (1023, 1024) and
        // of the full buffer (4095, 4096). The pieces of 10, 1 and 7 bytes leave something
        // buffered when a large piece follows.
        const size_t sizes[] = {10, 1024, 3000, 1023, 5000, 4096, 1, 4095, 20000, 7, 1024, 1024};
        char c = 'a';
        for (size_t size : sizes) {
            const std::string piece(size, c);
            // Each piece has a letter of its own, so one that lands out of order shows up in the
            // comparison.
            c = c == 'z' ? 'a' : static_cast<char>(c + 1);
            w.Write(piece);
            expected += piece;
            // The count includes bytes still in the buffer: it is 10 right after the first piece.
            EXPECT_EQ(w.BytesWritten(), static_cast<int64_t>(expected.size()));
        }
        w.Close();
    }
    EXPECT_EQ(testing_support::ReadFile(dir / "mixed.txt"), expected);
}

TEST(Streams, BufferedWriterWritesEverythingAndReportsFailures) {
    TempDir dir;
    {
        TBufferedFileWriter w(dir / "big.txt", 4096);
        std::string line = "01 02 03 04 05 06   \r\n";
        // A line is 22 bytes, which does not divide 4096, so some lines straddle the end of the
        // buffer.
        for (int i = 0; i < 1000; ++i) w.Write(line);
        EXPECT_EQ(w.BytesWritten(), 22000);
        w.Close();
    }
    EXPECT_EQ(FileSize(dir / "big.txt"), 22000);
    EXPECT_THROW(TBufferedFileWriter(dir / "no/dir/x.txt"), EFCreateError);
    // This Linux device can be opened but refuses every write as a full disk does; where it is
    // missing the check is skipped.
    if (FileExists("/dev/full")) {
        TBufferedFileWriter full("/dev/full", 4096);
        // The text is larger than the buffer, yet Write must not raise here: the failure is kept
        // and comes out of Close. A caller that needs to know whether the file is whole has to
        // call Close.
        full.Write(std::string(10000, 'x'));
        EXPECT_THROW(full.Close(), EWriteError);
    }
}
