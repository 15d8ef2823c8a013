// The HTML parser on every HTML file of this machine's documentation: each parses to a model without an error, and a
// document with paragraphs shows text. Its own test, since it reads some megabytes.
#include "controls/LMDHTMLParser.h"
#include "controls/LMDText.h"
#include "platform/rtl/Classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

template <class T> T* HTMLFiles_Find(TLMDBaseText* node) {
    if (auto* t = dynamic_cast<T*>(node)) return t;
    if (auto* list = dynamic_cast<TLMDParsedTextList*>(node))
        for (int i = 0; i < list->GetCount(); ++i)
            if (T* t = HTMLFiles_Find<T>(list->GetSubItem(i))) return t;
    return nullptr;
}

TEST(HTMLParserFiles, ParsesEveryHTMLFileUnderUsrShareDoc) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(
             "/usr/share/doc", std::filesystem::directory_options::skip_permission_denied, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if ((ext == ".html" || ext == ".htm") && it->is_regular_file(ec)) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    TLMDHTMLParser parser;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::unique_ptr<TLMDParsedTextList> doc;
        rtl::TStringStream stream(bytes.str());
        EXPECT_NO_THROW(doc.reset(parser.Parse(stream))) << file;
        ASSERT_NE(doc, nullptr) << file;
        if (bytes.str().find("<p") != std::string::npos || bytes.str().find("<P") != std::string::npos)
            EXPECT_NE(HTMLFiles_Find<TLMDText>(doc.get()), nullptr) << file << ": a document with paragraphs shows text";
    }
    RecordProperty("Files", static_cast<int>(files.size()));
}

} // namespace
