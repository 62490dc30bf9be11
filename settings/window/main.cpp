// SPDX-License-Identifier: MIT
#include <adwaita.h>
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "host/shared_state/config_save.h"
#include "host/shared_state/shared_files.h"
#include "linux/linux_homes.h"
#include "linux/message_language.h"
#include "settings/model/settings_text.h"
#include "settings/window/settings_window.h"

namespace {

using namespace KorvaneSettings;

// Parses the command line, then runs the libadwaita application around a single settings window.
// Help, version and bad arguments end the process before any application object is made. The first
// activation builds the window, with a document that saves through the host's functions, and later
// activations bring that window forward. The options live on main's stack and reach the activation
// handler by pointer, which holds because g_application_run returns before main does.
struct Options {
    std::string page;
};

// Null until the first activation, which is how the handler tells a first start from a repeated
// one.
std::unique_ptr<SettingsWindow> window;

}  // namespace

int main(int argc, char** argv) {
    // The catalogues are bound before the first tr call below.
    bindCatalogues(KorvaneLinux::MessageLanguage::programLocaleDirectory(kTextDomain));
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << "usage: korvane-settings [--page actions|apps|new-file|folders]\n"
                         "       korvane-settings --version\n";
            return 0;
        }
        if (argument == "--version") {
            std::cout << "korvane-settings " << KV_VERSION << "\n";
            return 0;
        }
        // A --page in last place has no value, fails this test and ends as an unknown argument
        // with status 2.
        if (argument == "--page" && i + 1 < argc) {
            // Steps over the value: for "--page apps" i goes from 1 to 2 here, and the loop goes
            // on at 3. A repeated --page overrides the earlier one.
            options.page = argv[++i];
            continue;
        }
        std::cerr << "korvane-settings: unknown argument " << argument << "\n"
                  << "usage: korvane-settings [--page actions|apps|new-file|folders]\n";
        return 2;
    }

    g_set_application_name(tr("Korvane 设置"));
    AdwApplication* application =
        adw_application_new("com.velbrook.korvane-settings", G_APPLICATION_DEFAULT_FLAGS);
    // Follows the system's light or dark style. Only once the application has started: the style
    // manager needs the display, which GTK 4.18 refuses to give before GTK is initialised.
    g_signal_connect_after(application, "startup", G_CALLBACK(+[](GApplication*, gpointer) {
                               adw_style_manager_set_color_scheme(adw_style_manager_get_default(),
                                                                  ADW_COLOR_SCHEME_DEFAULT);
                           }),
                           nullptr);
    g_signal_connect(application, "activate", G_CALLBACK(+[](GApplication* app, gpointer data) {
                         if (window) {
                             gtk_window_present(window->window());
                             return;
                         }
                         const std::string shared =
                             KorvaneHost::sharedDirectoryOf(KorvaneLinux::LinuxHomes::hostHome());
                         // The host's own save path: the whole document replaced, then
                         // configChanged announced.
                         ConfigDocument document(
                             shared, [shared](const FinderMenuKit::FinderMenuConfig& config) {
                                 // The result goes back to the document either way, but the
                                 // announcement is made just for a write that succeeded.
                                 auto written = KorvaneHost::writeConfigDocument(shared, config);
                                 if (written) {
                                     KorvaneHost::announceConfigChanged(shared, std::cerr);
                                 }
                                 return written;
                             });
                         // Where a Linux table of presets would be handed in instead of the kit's.
                         window = std::make_unique<SettingsWindow>(
                             ADW_APPLICATION(app), std::move(document),
                             std::make_unique<LinuxPresetProvider>());
                         const auto* options = static_cast<const Options*>(data);
                         // An empty page means none was asked for, and the stack keeps its own
                         // choice.
                         if (!options->page.empty()) {
                             window->showPage(options->page);
                         }
                         gtk_window_present(window->window());
                     }),
                     &options);
    // An argument count of 1 passes the program name alone; GApplication would reject --page as an
    // option it doesn't know.
    const int status = g_application_run(G_APPLICATION(application), 1, argv);
    // Destroyed here, while the application still exists, and not after main as a global would be.
    window.reset();
    g_object_unref(application);
    return status;
}
