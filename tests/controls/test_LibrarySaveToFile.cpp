// The library's SaveToFile functions as whole-file saves (the settings pool, an image-list item, a container, the
// face controller, a buffer, a wave and the memo): each writes a scratch file that takes the file's place only once
// complete, so a failure halfway keeps the earlier file, and the file's mode and a link to it stay.
#include "ControlsTestSupport.h"

#include "controls/LMDBevel.h"
#include "controls/LMDBuffer.h"
#include "controls/LMDCFCSettingObjects.h"
#include "controls/LMDFaceController.h"
#include "controls/LMDImageList.h"
#include "controls/LMDMemo.h"
#include "controls/LMDStringList.h"
#include "controls/LMDWave.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "tests/platform/rtl/WholeFileSave.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// A RIFF WAVE image of a second of silence at 8 kHz, 8 bits, mono.
std::string LibrarySaves_Wave() {
    auto le32 = [](uint32_t v) { return controls_test::Le32(v); };
    const std::string format =
        std::string("\x01\x00\x01\x00", 4) + le32(8000) + le32(8000) + std::string("\x01\x00\x08\x00", 4);
    return "RIFF" + le32(36 + 8000) + "WAVE" + "fmt " + le32(16) + format + "data" + le32(8000) +
           std::string(8000, '\x80');
}

} // namespace

TEST(LibrarySaveToFile, EverySaveReplacesTheFileWhole) {
    controls_test::FrameworkApp framework;
    vcl::TForm* form = nullptr;
    framework.application->CreateForm(form);
    auto* memo = new TLMDMemo(form);
    memo->SetParent(form);
    memo->Lines()->SetTextStr(std::string(2000, 'm'));

    const struct {
        const char* what;
        std::function<void(const std::string&)> save;
    } cases[] = {
        {"settings pool",
         [](const std::string& Name) {
             TLMDCFCSettingObjects pool(nullptr);
             pool.Add(cfcBevel);
             pool.Add(cfcColor);
             pool.SaveToFile(Name);
         }},
        {"image-list item",
         [](const std::string& Name) {
             TLMDImageListItem item(nullptr);
             vcl::TBitmap image(16, 16, vcl::pf24bit);
             item.Add(&image, nullptr);
             item.SaveToFile(Name);
         }},
        {"container",
         [](const std::string& Name) {
             TLMDStringList list(nullptr);
             rtl::TStringList lines;
             for (int i = 0; i < 50; ++i) lines.Add("line " + std::to_string(i));
             list.GetArrayItem(list.Add())->SetList(&lines);
             list.SaveToFile(Name);
         }},
        {"face controller",
         [](const std::string& Name) {
             TLMDFaceController fc(nullptr);
             fc.AddSettingObject(cfcBevel);
             fc.States()->Add();
             fc.SaveToFile(Name);
         }},
        {"buffer",
         [](const std::string& Name) {
             TLMDDynLIFOBuffer buffer;
             buffer.OnItemDestroy = [](vcl::TObject*, void* Item) { std::free(Item); };
             buffer.OnItemSize = [](vcl::TObject*, void*, int& Size) { Size = 64; };
             for (int i = 0; i < 10; ++i) buffer.Put(std::calloc(64, 1));
             buffer.SaveToFile(Name);
         }},
        {"wave",
         [](const std::string& Name) {
             TLMDWave wave;
             rtl::TStringStream image(LibrarySaves_Wave());
             wave.LoadFromStream(image);
             wave.SaveToFile(Name);
         }},
        {"memo", [memo](const std::string& Name) { memo->SaveToFile(Name); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::ExpectWholeFileSave(c.save);
    }
}
