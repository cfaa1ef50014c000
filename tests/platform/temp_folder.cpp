/*
 * Makes and removes a test's folder and offers small helpers that write, read and list files in it
 * by plain path.
 */
#include "tests/platform/temp_folder.h"

#include <algorithm>

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

TempFolder::TempFolder() {
    // mkdtemp writes the unique name over the six X's in place, so the string must be writable and
    // holds the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "plovix-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The directory iterator gives entries in no set order; sorting lets tests compare whole
    // lists.
    std::sort(names.begin(), names.end());
    return names;
}
