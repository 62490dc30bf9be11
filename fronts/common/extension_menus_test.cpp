// SPDX-License-Identifier: MIT
#include "fronts/common/extension_menus.h"
#include "fronts/common/menu_provider_type.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "finder_extension/platform/sim/sim_platform.h"
#include "menu_kit/messaging/finder_menu_contract.h"

namespace KorvaneFinderSync {
namespace {

// A menu item of a made-up extension interface, shaped like the real ones: a GObject with an
// "activate" signal, a name, a label and an optional submenu (a GList of items, owned).
struct FakeItem {
    // Must stay the first member: GObject code and the casts here treat a FakeItem pointer as a
    // GObject pointer.
    GObject parent;
    // Strings are held by pointer because GObject allocates zeroed memory and runs no C++
    // constructors or destructors. newItem creates them and finalizeFakeItem deletes them.
    std::string* name;
    std::string* label;
    GList* children;
};
struct FakeItemClass {
    GObjectClass parent;
};

GType fakeItemType();

// Runs when the last reference goes. Dropping the references to the children finalizes a nested
// submenu in the same way, level by level, so freeing a top-level item frees its whole tree unless
// someone else holds a part.
void finalizeFakeItem(GObject* object) {
    auto* item = reinterpret_cast<FakeItem*>(object);
    delete item->name;
    delete item->label;
    g_list_free_full(item->children, g_object_unref);
    // Chains up to GObject's own finalize after the item's fields are released. The parent is
    // looked up from the object's class, which is right as long as no type derives from this one.
    G_OBJECT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(object)))->finalize(object);
}

// GLib runs this once, when the class is first created, so the signal exists before any item does
// and connectClick can find it by name.
void initFakeItemClass(gpointer klass, gpointer) {
    G_OBJECT_CLASS(klass)->finalize = finalizeFakeItem;
    g_signal_new("activate", G_TYPE_FROM_CLASS(klass), G_SIGNAL_RUN_LAST, 0, nullptr, nullptr,
                 nullptr, G_TYPE_NONE, 0);
}

GType fakeItemType() {
    // A type name can be registered only once in a process; the static keeps the first result for
    // every later call and test.
    static const GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(FakeItemClass);
        info.class_init = initFakeItemClass;
        info.instance_size = sizeof(FakeItem);
        return g_type_register_static(G_TYPE_OBJECT, "KvFakeMenuItem", &info, GTypeFlags{});
    }();
    return type;
}

// A menu provider interface shaped like Nemo's and Caja's, whose requests carry the window
// between the provider and the files.
struct FakeProvider;
struct FakeProviderInterface {
    GTypeInterface parent;
    // The window stands between provider and files, so an implementation with another parameter
    // order would read the wrong pointers.
    GList* (*get_file_items)(FakeProvider* provider, GObject* window, GList* files);
    GList* (*get_background_items)(FakeProvider* provider, GObject* window, GFile* folder);
};

GType fakeProviderInterfaceType() {
    static const GType type = [] {
        GTypeInfo info{};
        // An interface has no instances, so only the size of its function table is given.
        info.class_size = sizeof(FakeProviderInterface);
        return g_type_register_static(G_TYPE_INTERFACE, "KvFakeMenuProvider", &info, GTypeFlags{});
    }();
    return type;
}

// The type module a file manager loads a module into; loading has nothing to do here.
GType fakeModuleType() {
    static const GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(GTypeModuleClass);
        // GTypeModule is abstract and calls load when the module is first used, so a subclass has
        // to supply both functions. TRUE reports a successful load.
        info.class_init = [](gpointer klass, gpointer) {
            G_TYPE_MODULE_CLASS(klass)->load = [](GTypeModule*) -> gboolean { return TRUE; };
            G_TYPE_MODULE_CLASS(klass)->unload = [](GTypeModule*) {};
        };
        info.instance_size = sizeof(GTypeModule);
        return g_type_register_static(G_TYPE_TYPE_MODULE, "KvFakeTypeModule", &info, GTypeFlags{});
    }();
    return type;
}

// A submenu is a list of items until it is set on its parent.
struct FakeMenu {
    GList* items = nullptr;
};

// Describes the fake interface to the templates under test. Ownership follows what makeItem and
// addFile expect: location, newItem and newMenu each hand out a reference of the caller's own,
// while append and setSubmenu leave the caller's references alone.
struct FakeApi {
    using FileInfo = GFile;
    using Item = FakeItem;
    using Menu = GObject;  // a plain object holding a FakeMenu, so that it has a reference count
    using Provider = FakeProvider;
    using ProviderInterface = FakeProviderInterface;
    // Shared by the whole process and not reset between tests, so a second test that causes
    // updates would have to compare against the count at its start.
    static inline int itemsUpdatedCount = 0;
    // FileInfo is the GFile itself, so a reference is added for the handle in addFile to release;
    // without it the test's own reference would be used up.
    static GFile* location(FileInfo* file) { return G_FILE(g_object_ref(file)); }
    static bool isDirectory(FileInfo*) { return false; }
    static Item* newItem(const char* name, const char* label, const char*) {
        auto* item = static_cast<FakeItem*>(g_object_new(fakeItemType(), nullptr));
        item->name = new std::string(name);
        item->label = new std::string(label);
        return item;
    }
    static Menu* newMenu() {
        auto* menu = static_cast<GObject*>(g_object_new(G_TYPE_OBJECT, nullptr));
        // The callback runs when the menu object is finalized and releases the items that were not
        // moved to a parent item.
        g_object_set_data_full(G_OBJECT(menu), "items", new FakeMenu, [](gpointer data) {
            auto* held = static_cast<FakeMenu*>(data);
            g_list_free_full(held->items, g_object_unref);
            delete held;
        });
        return menu;
    }
    static void append(Menu* menu, Item* item) {
        auto* held = static_cast<FakeMenu*>(g_object_get_data(menu, "items"));
        // The list takes its own reference because makeItem holds the child in a scoped handle
        // that lets go at the end of each loop pass.
        held->items = g_list_append(held->items, g_object_ref(item));
    }
    static void setSubmenu(Item* item, Menu* menu) {
        auto* held = static_cast<FakeMenu*>(g_object_get_data(menu, "items"));
        item->children = held->items;
        // The list has moved to the item. Left here as well, it would be freed twice: by the
        // menu's callback and by finalizeFakeItem.
        held->items = nullptr;
    }
    static std::shared_ptr<FileManagerWindow> window(void*) { return nullptr; }
    static GType providerInterface() { return fakeProviderInterfaceType(); }
    static void itemsUpdated(Provider*) { ++itemsUpdatedCount; }
};

// Searches depth first, looking at an item before its children and at its children before the next
// sibling. The result is borrowed from the list and is valid only while the list's items live;
// null means no such label.
FakeItem* itemLabelled(GList* items, const std::string& label) {
    for (GList* node = items; node; node = node->next) {
        auto* item = static_cast<FakeItem*>(node->data);
        if (*item->label == label)
            return item;
        if (FakeItem* inner = itemLabelled(item->children, label))
            return inner;
    }
    return nullptr;
}

class ExtensionMenusTest : public ::testing::Test {
  protected:
    ExtensionMenusTest() {
        sim.fileSystem->addDirectory("/home/u/docs");
        sim.fileSystem->writeFile("/home/u/docs/a.txt", "a");
        sim.fileSystem->writeFile("/home/u/docs/b.txt", "b");
        Platform platform = sim.platform();
        // The delegate is given the same controller and event flags as the front, so these must be
        // set before the platform is passed on.
        platform.finderController = controller;
        platform.eventFlags = eventFlags;
        front = std::make_unique<FileManagerFront>(std::make_shared<FinderSyncDelegate>(platform),
                                                   controller, eventFlags);
        // With the host running the menus have their submenus.
        sim.workspace->setRunningCount(std::string(FinderMenuKit::FinderMenuContract::hostBundleID),
                                       1);
    }
    ~ExtensionMenusTest() override {
        for (GFile* file : files)
            g_object_unref(file);
    }

    // Builds the menu for a selection as a file manager would. The returned list and one reference
    // to each item belong to the test, which frees them with g_list_free_full.
    GList* filesMenu(std::vector<std::string> paths) {
        GList* list = nullptr;
        for (const auto& path : paths) {
            // The fixture keeps the reference and releases it in its destructor; the selection
            // list only borrows the file, so g_list_free below frees just the nodes.
            files.push_back(g_file_new_for_path(path.c_str()));
            list = g_list_append(list, files.back());
        }
        GList* items = ExtensionMenus::fileItems<FakeApi>(front.get(), list);
        g_list_free(list);
        return items;
    }

    // Gives the first string found on the simulated pasteboard, or "" when there is none, so a
    // click that wrote nothing shows up as a failed comparison.
    std::string pastedText() const {
        for (const auto& item : sim.pasteboard->items()) {
            for (const auto& [type, text] : item.contents) {
                if (type == PasteboardType::string)
                    return text;
            }
        }
        return "";
    }

    Sim::SimPlatform sim;
    std::shared_ptr<RequestFinderController> controller =
        std::make_shared<RequestFinderController>();
    std::shared_ptr<SampledEventFlags> eventFlags =
        std::make_shared<SampledEventFlags>([] { return false; });
    // Declared after sim, controller and eventFlags, so it is destroyed before them.
    std::unique_ptr<FileManagerFront> front;
    std::vector<GFile*> files;
};

// Both menus are alive at once, and the older is clicked first. If a click went to the latest menu
// instead of the one in its binding, the first comparison would show two paths.
TEST_F(ExtensionMenusTest, ItemsMirrorTheMenuAndEachClicksItsOwnMenu) {
    GList* first = filesMenu({"/home/u/docs/a.txt"});
    GList* second = filesMenu({"/home/u/docs/a.txt", "/home/u/docs/b.txt"});
    ASSERT_TRUE(first && second);
    FakeItem* newFile = itemLabelled(first, "新建文件");
    ASSERT_NE(newFile, nullptr);
    EXPECT_NE(itemLabelled(newFile->children, "文本文件"), nullptr);
    // rfind with position 0 can match only at the start, so this tests for a prefix; the rest of
    // the name is left open.
    EXPECT_EQ(newFile->name->rfind("KorvaneFinderSync::items::submenu-", 0), 0u) << *newFile->name;

    // The older menu's entry acts on its own selection, after a newer menu was built.
    g_signal_emit_by_name(itemLabelled(first, "拷贝路径"), "activate");
    EXPECT_EQ(pastedText(), "/home/u/docs/a.txt");
    g_signal_emit_by_name(itemLabelled(second, "拷贝路径"), "activate");
    EXPECT_EQ(pastedText(), "/home/u/docs/a.txt\n/home/u/docs/b.txt");

    // The file manager drops the items; their bindings go with them (the leak check sees it).
    g_list_free_full(first, g_object_unref);
    g_list_free_full(second, g_object_unref);
}

TEST_F(ExtensionMenusTest, NoMenuForNothingOrForALocationWithoutAPath) {
    // A null GList is GLib's empty list, so this is an empty selection and not a missing argument.
    EXPECT_EQ(ExtensionMenus::fileItems<FakeApi>(front.get(), nullptr), nullptr);
    EXPECT_EQ(ExtensionMenus::fileItems<FakeApi>(nullptr, nullptr), nullptr);
    // A file of a remote location has no local path.
    files.push_back(g_file_new_for_uri("sftp://example.org/a.txt"));
    GList* list = g_list_append(nullptr, files.back());
    // The path comes back null, addItem refuses it, and fileItems gives up the whole menu. It
    // returns before any item is made, so there is nothing to free.
    EXPECT_EQ(ExtensionMenus::fileItems<FakeApi>(front.get(), list), nullptr);
    g_list_free(list);
}

TEST_F(ExtensionMenusTest, TheBackgroundMenuIsTheFolders) {
    files.push_back(g_file_new_for_path("/home/u/docs"));
    GList* items = ExtensionMenus::folderItems<FakeApi>(front.get(), files.back());
    ASSERT_NE(items, nullptr);
    // "拷贝路径" (copy path) appears for selected files but not for the background, which shows that
    // the request was made as a container menu.
    EXPECT_EQ(itemLabelled(items, "拷贝路径"), nullptr);
    FakeItem* newFile = itemLabelled(items, "新建文件");
    ASSERT_NE(newFile, nullptr);
    EXPECT_EQ(newFile->name->rfind("KorvaneFinderSync::background::", 0), 0u) << *newFile->name;
    g_list_free_full(items, g_object_unref);
}

TEST_F(ExtensionMenusTest, TheProviderTypeAnswersThroughTheInterfacesOwnFunctions) {
    using ProviderType = ExtensionMenus::MenuProviderType<FakeApi>;
    // Like the file manager's, the module and the provider live as long as the process.
    auto* module = G_TYPE_MODULE(g_object_new(fakeModuleType(), nullptr));
    // Registration comes before types() is read, and hands over the front that the provider's
    // functions will use.
    ProviderType::registerType(module, front.get());
    const GType type = ProviderType::types()[0];
    ASSERT_NE(type, 0u);
    EXPECT_STREQ(g_type_name(type), "KorvaneFinderSyncDelegate");
    EXPECT_TRUE(g_type_is_a(type, fakeProviderInterfaceType()));
    // The module initialised again keeps its type.
    ProviderType::registerType(module, front.get());
    EXPECT_EQ(ProviderType::types()[0], type);

    auto* provider = static_cast<FakeProvider*>(g_object_new(type, nullptr));
    // Calls go through the function table GObject holds for this type, as a file manager's would,
    // so a function left unset or put in the wrong slot would show here.
    const auto* interface = static_cast<const FakeProviderInterface*>(
        g_type_interface_peek(G_OBJECT_GET_CLASS(provider), fakeProviderInterfaceType()));
    ASSERT_NE(interface, nullptr);
    files.push_back(g_file_new_for_path("/home/u/docs/a.txt"));
    GList* selection = g_list_append(nullptr, files.back());
    GList* items = interface->get_file_items(provider, nullptr, selection);
    // The selection can go before the items do: the click bindings hold the served menu and not
    // this list.
    g_list_free(selection);
    EXPECT_NE(itemLabelled(items, "拷贝路径"), nullptr);
    g_list_free_full(items, g_object_unref);

    files.push_back(g_file_new_for_path("/home/u/docs"));
    items = interface->get_background_items(provider, nullptr, files.back());
    EXPECT_NE(itemLabelled(items, "新建文件"), nullptr);
    EXPECT_EQ(itemLabelled(items, "拷贝路径"), nullptr);
    g_list_free_full(items, g_object_unref);

    // The host coming or going tells every provider the file manager made.
    ProviderType::menusChanged();
    // One provider was created above, so one announcement adds one to a count that started at 0.
    EXPECT_EQ(FakeApi::itemsUpdatedCount, 1);
}

}  // namespace
}  // namespace KorvaneFinderSync
