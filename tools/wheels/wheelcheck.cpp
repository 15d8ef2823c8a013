// wheelcheck DIR|FILE...: proves every wheel formula table "0k-NN-X-Y.txt" given, or found in a folder given (see
// WheelCheck.h), and says what is wrong with each that fails. Exit status 0 only when every table holds and at least
// one was checked. The build's test runs it over data/wheels/.
#include "tools/wheels/WheelCheck.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: wheelcheck DIR|FILE...\n");
        return 2;
    }
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        if (fs::is_directory(argv[i], ec)) {
            for (const auto& entry : fs::directory_iterator(argv[i])) files.push_back(entry.path());
        } else {
            files.emplace_back(argv[i]);
        }
    }
    std::sort(files.begin(), files.end());
    int checked = 0, failed = 0;
    for (const auto& path : files) {
        std::string name = path.filename().string();
        TWheelFormula formula;
        std::string fault;
        if (!ParseWheelFileName(name, formula)) {
            fault = "not a table name 0k-NN-X-Y.txt";
        } else {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            fault = in ? CheckWheelTable(formula, text.str()) : "cannot be read";
        }
        ++checked;
        if (!fault.empty()) {
            ++failed;
            std::fprintf(stderr, "%s: %s\n", path.string().c_str(), fault.c_str());
        }
    }
    std::printf("wheelcheck: %d tables checked, %d failed\n", checked, failed);
    return failed == 0 && checked > 0 ? 0 : 1;
}
