/*
 * Runs the manager against real plug-in libraries copied into a temporary folder, which a registry
 * belonging to each test presents as root 0. SetUp fills the folder before anything is loaded; the
 * tests then load by folder scan, list file, single name or AddLibrary, and check the order in
 * which classes are found and which modules stay loaded. TearDown must call UnloadAll, because the
 * manager's destructor leaves modules open for the rest of the process.
 */
#include "mt/libraries/mtbase/component/component_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mt/libraries/mtbase/filespace/file_space_registry.h"
#include "mt/libraries/mtbase/log_manager.h"
#include "mt/libraries/mtbase/testing/stream_test_util.h"
#include "platform/debug_sink.h"
#include "platform/shared_library.h"

namespace MTBase {
namespace {

namespace fs = std::filesystem;

std::string Narrow(const CUniStr& text) {
    return std::string(text.ToCStrLossy().GetText());
}

// A folder of component libraries at root 0 of a registry of the test's
// own: a_alpha.so ("Alpha", "Shared"), b_beta.so ("Shared", "Beta"),
// c_bare.so (no export), libMTBase.so (a copy of alpha that must be
// skipped) and a file of another extension.
class ComponentManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Install("alpha.so", "a_alpha.so");
        Install("beta.so", "b_beta.so");
        Install("bare.so", "c_bare.so");
        Install("alpha.so", "libMTBase.so");
        testing::WriteFileBytes(dir_.Path("notes.txt"), "not a library");
        registry_.SetRootDirectories(0, folder_.c_str());
    }
    void TearDown() override { manager_.UnloadAll(); }

    void Install(const char* built, const char* name) {
        fs::copy_file(fs::path(VANTREL_TEST_PLUGIN_DIR) / built, dir_.Path(name));
        // Sets the whole mode, whatever the built file had, so that neither group nor others can
        // write; LoadLibrary refuses a file that they can.
        fs::permissions(dir_.Path(name), fs::perms::owner_all | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read |
                                             fs::perms::others_exec);
    }
    std::vector<std::string> ClassNames() {
        std::vector<std::string> names;
        const auto list = manager_.ListClassNames();
        for (int32_t i = 0; i < list->GetCount(); ++i) names.push_back(Narrow((*list)[i]));
        return names;
    }
    std::string MadeBy(const char16_t* className) {
        // The component is released on return and only a copied string leaves, so no body is still
        // alive when UnloadAll closes its library.
        const CComponent component = manager_.CreateComponent(CUniStr(className));
        return component ? Narrow(component->GetComponentClassName()) : std::string();
    }

    // The order of these members matters: the folder text is taken from `dir_`, and the manager
    // points to `registry_`, which must be built before it and destroyed after it.
    testing::TempDir dir_;
    const std::string folder_ = dir_.Path("");  // ends with "/"
    CXFileSpaceRegistry registry_;
    CWin32ComponentManager manager_{&registry_};
};

TEST_F(ComponentManagerTest, LoadsAFolderOnceAndSkipsTheSupportLibrary) {
    const std::string withoutSeparator = folder_.substr(0, folder_.size() - 1);
    // Four files match "*.so": libMTBase.so is skipped by name and c_bare.so has no export, which
    // leaves 2.
    EXPECT_EQ(2, manager_.LoadComponentsInDirectory(u"so", CUniStr(withoutSeparator.c_str())));
    EXPECT_EQ(2, manager_.LoadComponentsInDirectory(u"so", CUniStr(folder_.c_str())))
        << "the same libraries answer again";
    EXPECT_EQ((std::vector<std::string>{"Alpha", "Shared", "Shared", "Beta"}), ClassNames());
    EXPECT_FALSE(platform::IsSharedLibraryLoaded(dir_.Path("libMTBase.so")));
    EXPECT_FALSE(platform::IsSharedLibraryLoaded(dir_.Path("c_bare.so")))
        << "a library without the export is freed again";

    CComponentLibrary* alpha = manager_.LoadLibrary(CUniStr(dir_.Path("a_alpha.so").c_str()));
    ASSERT_NE(nullptr, alpha);
    std::string otherCase = folder_ + "A_ALPHA.SO";
    // Found in the name list, which ignores case, so the disk is not consulted.
    EXPECT_EQ(alpha, manager_.LoadLibrary(CUniStr(otherCase.c_str())));
    // The bare name is not in the list, where the libraries stand under their full paths. It is
    // resolved through root 0 and then recognised by its path.
    EXPECT_EQ(alpha, manager_.LoadLibrary(u"a_alpha.so")) << "a bare name of a loaded file";
    EXPECT_EQ(4u, ClassNames().size());
}

TEST_F(ComponentManagerTest, FindsFactoriesInLoadOrder) {
    manager_.LoadComponentsInDirectory(u"so", CUniStr(folder_.c_str()));
    // Both libraries offer "Shared"; alpha answers because it was loaded first.
    EXPECT_EQ("alpha:Shared", MadeBy(u"Shared"));
    EXPECT_EQ("beta:Beta", MadeBy(u"Beta"));
    EXPECT_EQ(nullptr, manager_.FindFactory(u"shared")) << "class names are case-sensitive";
    EXPECT_EQ("", MadeBy(u"Unknown"));

    EXPECT_EQ(folder_, Narrow(manager_.GetComponentDirectory(u"Beta")));
    EXPECT_EQ("b_beta.so", Narrow(manager_.GetComponentFileName(u"Beta")));
    EXPECT_EQ("a_alpha.so", Narrow(manager_.GetComponentFileName(u"Shared")));
    EXPECT_EQ("", Narrow(manager_.GetComponentDirectory(u"Unknown")));
    EXPECT_EQ("", Narrow(manager_.GetComponentFileName(u"Unknown")));

    // The decoration is stripped to "GetLibraryClass" before the symbol is looked up.
    EXPECT_TRUE(manager_.HasExport(u"Beta", u"_GetLibraryClass@0"));
    EXPECT_TRUE(manager_.HasExport(u"Beta", u"GetLibraryClass"));
    EXPECT_FALSE(manager_.HasExport(u"Beta", u"NotAComponentLibrary"));
    EXPECT_FALSE(manager_.HasExport(u"Unknown", u"GetLibraryClass"));

    CComponentManager handle(&manager_);
    CComponent component;
    handle.CreateComponent(component, u"Alpha");
    EXPECT_EQ("alpha:Alpha", Narrow(component->GetComponentClassName()));
    // The handle still holds the Alpha body here, so this also shows that a failed creation
    // empties it.
    handle.CreateComponent(component, u"Unknown");
    EXPECT_FALSE(component);
    CComponentManager none;
    EXPECT_EQ(0, none.LoadComponentsInDirectory(u"so", CUniStr(folder_.c_str())));
}

TEST_F(ComponentManagerTest, UnloadAllForgetsAndAllowsAReload) {
    EXPECT_EQ(2, manager_.LoadComponentsInDirectory(u"so", CUniStr(folder_.c_str())));
    // No component is alive at this point, as UnloadAll requires.
    manager_.UnloadAll();
    EXPECT_TRUE(ClassNames().empty());
    EXPECT_EQ(nullptr, manager_.FindFactory(u"Alpha"));
    EXPECT_FALSE(platform::IsSharedLibraryLoaded(dir_.Path("a_alpha.so")));
    // Loading works again because the names and paths were cleared along with the modules; a
    // leftover entry would have answered instead.
    EXPECT_EQ(2, manager_.LoadComponentsInDirectory(u"so", CUniStr(folder_.c_str())));
    EXPECT_EQ("alpha:Shared", MadeBy(u"Shared"));
}

// A class of the test program's own, listed through AddLibrary.
class OwnBody : public CComponentBodyBase {
  public:
    // Differs from the factory's name "Own", so a test can tell that a body was really created.
    CUniStr GetComponentClassName() const override { return CUniStr(u"own:Own"); }
};
class OwnFactory : public CComponentInterface {
  public:
    CUniStr GetClassName() const override { return CUniStr(u"Own"); }
    void CreateBody(CComponent& out) override { out.SetRep(new OwnBody); }
};

TEST_F(ComponentManagerTest, OwnClassTableIsListedWithoutLoadingAnything) {
    // The manager keeps bare pointers to these locals, so they must live until the UnloadAll below
    // has dropped them.
    OwnFactory factory;
    CComponentLibrary own;
    own.AddClass(CUniStr(u"Own"), &factory);
    CComponentLibrary other;
    const CUniStr name(CUniStr((folder_ + "own.so").c_str()));
    CComponentManager handle(&manager_);
    EXPECT_EQ(&own, handle.AddLibrary(name, &own));
    // The name differs only in case, so the first table stays and `other` is ignored.
    EXPECT_EQ(&own, handle.AddLibrary(CUniStr((folder_ + "OWN.so").c_str()), &other));
    EXPECT_EQ(&own, manager_.LoadLibrary(name)) << "no file of that name exists";
    EXPECT_EQ("own:Own", MadeBy(u"Own"));
    EXPECT_EQ("own.so", Narrow(manager_.GetComponentFileName(u"Own")));
    // The table was listed with a null module, so there is no library whose exports could match.
    EXPECT_FALSE(manager_.HasExport(u"Own", u"GetLibraryClass"));
    manager_.UnloadAll();
    EXPECT_EQ("", MadeBy(u"Own"));
}

TEST_F(ComponentManagerTest, ListFileNamesLibrariesOneALine) {
    // Six lines: two are empty once trimmed, missing.so has no file and c_bare.so has no export.
    // That leaves b_beta.so, whose spaces are trimmed, and a_alpha.so, which follows a tab and has
    // no line end.
    testing::WriteFileBytes(dir_.Path("components.txt"),
                            "\r\n  b_beta.so  \r\n   \r\nmissing.so\r\nc_bare.so\r\n\ta_alpha.so");
    EXPECT_EQ(2, manager_.LoadListedLibraries(u"components.txt"));
    // Beta's classes come first because the list file sets the load order, not the file names.
    EXPECT_EQ((std::vector<std::string>{"Shared", "Beta", "Alpha", "Shared"}), ClassNames());
    EXPECT_EQ(0, manager_.LoadListedLibraries(u"no_such_list.txt"));
}

TEST_F(ComponentManagerTest, OnlyTheLibrarysOwnExportsCount) {
    // d_borrower.so imports GetLibraryClass from a library it links.
    Install("borrower.so", "d_borrower.so");
    EXPECT_EQ(nullptr, manager_.LoadLibrary(u"d_borrower.so"));
    EXPECT_FALSE(platform::IsSharedLibraryLoaded(dir_.Path("d_borrower.so")));
    ASSERT_NE(nullptr, manager_.LoadLibrary(u"b_beta.so"));
    EXPECT_TRUE(manager_.HasExport(u"Beta", u"GetLibraryClass"));
    EXPECT_FALSE(manager_.HasExport(u"Beta", u"getenv")) << "imported from the C library";
}

TEST_F(ComponentManagerTest, LibraryOthersMayChangeIsRefused) {
    // Adds group write to the mode set by Install, which is enough for the file to be refused.
    fs::permissions(dir_.Path("b_beta.so"), fs::perms::group_write, fs::perm_options::add);
    CLogManager::Global().SetLevelThreshold(2);
    platform::DebugSinkCapture capture;
    EXPECT_EQ(nullptr, manager_.LoadLibrary(u"b_beta.so"));
    // The log manager is shared by the whole process, so the threshold is not left at 2 for later
    // tests.
    CLogManager::Global().SetLevelThreshold(1);
    EXPECT_NE(std::string::npos,
              capture.Text().find("others may change it: " + dir_.Path("b_beta.so")));
    EXPECT_FALSE(platform::IsSharedLibraryLoaded(dir_.Path("b_beta.so")));
    // Only alpha counts now; a refused library does not stop the scan of the others.
    EXPECT_EQ(1, manager_.LoadComponentsInDirectory(u"so", CUniStr(folder_.c_str())));
}

}  // namespace
}  // namespace MTBase
