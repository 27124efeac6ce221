// The Windows programs' version resources, read back as Windows reads them for a file's
// properties.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "support/standin_process.h"

namespace quarnel::win32 {
namespace {

// A file's version resource, as GetFileVersionInfo gives it; empty if it has none.
std::vector<char> VersionInfo(const std::string& path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    std::vector<char> info(size);
    if (size == 0 || !GetFileVersionInfoA(path.c_str(), 0, size, info.data())) {
        info.clear();
    }
    return info;
}

// One string of the resource's US English, Unicode block.
std::string VersionString(std::vector<char>& info, const std::string& name) {
    const std::string key = "\\StringFileInfo\\040904B0\\" + name;
    char* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) ||
        value == nullptr) {
        return "(none)";
    }
    return std::string(value);
}

TEST(VersionResource, EachProgramSaysWhatItIsAndItsVersion) {
    const struct {
        std::string file;
        std::string description;
    } programs[] = {
        {"quarnel-fader.exe", "Quarnel Fader, the text fader for the chat client"},
        {"quarnel-fade.exe", "Quarnel Fader command-line fader"},
    };
    for (const auto& program : programs) {
        std::vector<char> info = VersionInfo(testing::Directory() + program.file);
        ASSERT_FALSE(info.empty()) << program.file << " has no version resource";
        EXPECT_EQ(VersionString(info, "ProductName"), "Quarnel Fader");
        EXPECT_EQ(VersionString(info, "FileDescription"), program.description);
        EXPECT_EQ(VersionString(info, "ProductVersion"), QUARNEL_VERSION);
        EXPECT_EQ(VersionString(info, "FileVersion"), QUARNEL_VERSION);
        EXPECT_EQ(VersionString(info, "OriginalFilename"), program.file);
        EXPECT_EQ(VersionString(info, "LegalCopyright"), QUARNEL_COPYRIGHT);

        // The numbers Windows compares, from the same version.
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
        ASSERT_EQ(fixed->dwSignature, 0xFEEF04BDu);
        const std::string numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                                    std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                                    std::to_string(HIWORD(fixed->dwFileVersionLS));
        EXPECT_EQ(numbers, QUARNEL_VERSION) << program.file;
        EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
        EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    }
}

}  // namespace
}  // namespace quarnel::win32
