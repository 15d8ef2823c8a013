// pictures DIR [PREVIEW_DIR]: draws the program's own pictures and writes them into DIR (data/pictures/ of the
// sources: the files are committed, and a test checks that they are what this program makes), and PNG previews into
// PREVIEW_DIR when given. Says which files it changed.
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "tools/pictures/ProgramPictures.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: pictures DIR [PREVIEW_DIR]\n");
        return 2;
    }
    try {
        auto write = [](const std::string& folder, const std::vector<pictures::TPictureFile>& files) {
            if (!rtl::ForceDirectories(folder)) throw rtl::Exception("Cannot create the folder " + folder);
            for (const auto& file : files) {
                std::string name = rtl::IncludeTrailingPathDelimiter(folder) + file.Name;
                if (rtl::FileExists(name) && rtl::ReadWholeFile(name) == file.Bytes) continue;
                rtl::WriteWholeFile(name, file.Bytes);
                std::printf("pictures: wrote %s\n", name.c_str());
            }
        };
        write(argv[1], pictures::PictureFiles());
        if (argc == 3) write(argv[2], pictures::PreviewFiles());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pictures: %s\n", e.what());
        return 1;
    }
}
