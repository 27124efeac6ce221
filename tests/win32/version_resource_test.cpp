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
    // Zero for a file that is missing as well as for one without the resource, so both come back
    // as an empty vector.
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    std::vector<char> info(size);
    if (size == 0 || !GetFileVersionInfoA(path.c_str(), 0, size, info.data())) {
        info.clear();
    }
    return info;
}

// One string of the resource's US English, Unicode block.
std::string VersionString(std::vector<char>& info, const std::string& name) {
    // The block is named by language and code page in hexadecimal: 0409 is US English and 04B0 is
    // 1200, Unicode. Strings filed under another pair are not found.
    const std::string key = "\\StringFileInfo\\040904B0\\" + name;
    char* value = nullptr;
    UINT length = 0;
    // On success `value` points into `info` itself, so there is nothing to free, and the text must
    // be copied out before `info` goes.
    if (!VerQueryValueA(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) ||
        value == nullptr) {
        return "(none)";
    }
    return std::string(value);
}

// The programs are looked for beside the test program, so they must be built into its folder
// before this runs.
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
        // Stops here on an empty vector, as the queries below need a resource to read.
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
        // The key of a single backslash is the root block, which holds the fixed numbers; `fixed`
        // points into `info` as well.
        ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
        ASSERT_EQ(fixed->dwSignature, 0xFEEF04BDu);
        // Each 32-bit half packs two numbers: 1.4.2 has 0x00010004 in the MS half and 0x00020000
        // in the LS half. The fourth number, the low word of LS, is not compared, so
        // QUARNEL_VERSION has to be three plain numbers.
        const std::string numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                                    std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                                    std::to_string(HIWORD(fixed->dwFileVersionLS));
        EXPECT_EQ(numbers, QUARNEL_VERSION) << program.file;
        EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
        EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    }
}

// The program's manifest, read by the system's own reader of manifests: the activation
// context Windows makes from it when the program starts.
TEST(VersionResource, TheManifestAsksForEachMonitorsScaleAndTheUsersRights) {
    const std::string directory = testing::Directory();
    const std::wstring path = std::wstring(directory.begin(), directory.end()) + L"quarnel-fader.exe";
    ACTCTXW context{};
    context.cbSize = sizeof context;
    // Without this flag lpResourceName is ignored; with it the manifest is taken from the
    // resources of the file in lpSource.
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = path.c_str();
    context.lpResourceName = MAKEINTRESOURCEW(1);
    HANDLE made = CreateActCtxW(&context);
    ASSERT_NE(made, INVALID_HANDLE_VALUE) << "the manifest does not parse: " << GetLastError();
    using Query = BOOL(WINAPI*)(DWORD, HANDLE, const wchar_t*, const wchar_t*, wchar_t*, SIZE_T,
                                SIZE_T*);
    // Found at run time, so the test does not link to the function. The cast goes through void*
    // because GetProcAddress returns an unrelated function type, and compilers may warn about a
    // direct cast.
    const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "QueryActCtxSettingsW")));
    ASSERT_NE(query, nullptr);
    // Asks the context made above, not the test program's own. A setting that cannot be read
    // becomes "(none)", which then shows in the failure message.
    const auto setting = [&](const wchar_t* ns, const wchar_t* name) {
        wchar_t value[128] = {};
        SIZE_T written = 0;
        return query(0, made, ns, name, value, 128, &written) ? std::wstring(value)
                                                                : std::wstring(L"(none)");
    };
    // A list in order of preference: Windows takes the first entry it knows. Versions that do not
    // know dpiAwareness read the older dpiAware below.
    EXPECT_EQ(setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
              L"PerMonitorV2, PerMonitor");
    EXPECT_EQ(setting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"),
              L"true/pm");
    // Only after the last call of `setting`, which uses the handle by reference.
    ReleaseActCtx(made);

    // What the reader above does not report, in the text itself.
    HMODULE file = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // Loaded as data, the program is mapped without running any of its code, and its resources can
    // still be found.
    ASSERT_NE(file, nullptr);
    HRSRC found = FindResourceW(file, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    ASSERT_NE(found, nullptr);
    // The resource has no terminating zero, so its size is passed. The copy must come before
    // FreeLibrary, which takes the mapped bytes away.
    const std::string text(static_cast<const char*>(LockResource(LoadResource(file, found))),
                           SizeofResource(file, found));
    FreeLibrary(file);
    // Matched as exact text: another order of attributes or other spacing fails here even if the
    // manifest means the same.
    for (const char* wanted :
         {"<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
          "<trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v2\">",
          "{e2011457-1546-43c5-a5fe-008deee3d3f0}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
          "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
          "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {
        EXPECT_NE(text.find(wanted), std::string::npos) << wanted;
    }
}

}  // namespace
}  // namespace quarnel::win32
