// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which language the system's texts are shown in. Every text's key is its Chinese source text,
// and the extension, the host and the settings window follow one rule, so that a user sees one
// language from all three: the first language the user asks for that has a catalogue; the
// source texts when a Chinese language comes first; and English for the C/POSIX locale, as
// every untranslated program speaks it there, and when none of the user's languages has a
// catalogue, since few users of another language read Chinese.
//
// The rule reads the environment itself instead of asking the C library, whose answer moved
// between versions (C.UTF-8 honours $LANGUAGE in one and ignores it in the next) and which
// gives no language at all for a locale that is named but not installed.
namespace KorvaneLinux::MessageLanguage {

using Lookup = std::function<const char*(const char* name)>;

// The process's own environment.
const char* processEnvironment(const char* name);

// The user's languages in order, read as gettext documents it: the messages locale is the first
// of $LC_ALL, $LC_MESSAGES and $LANG that is set, "C" when none is; unless it is C or POSIX (in
// any encoding), $LANGUAGE's entries come before it, and the locale is the one language when
// $LANGUAGE is empty or unset.
std::vector<std::string> requestedLanguages(const Lookup& environment);

// The catalogue language to show, or none for the source texts.
std::optional<std::string> choose(const std::vector<std::string>& requested,
                                  const std::function<bool(const std::string&)>& hasCatalogue);

// The catalogue of `domain` under `localeDirectory` that serves `language` (a locale name such
// as de_DE.UTF-8): its own, or the first of the shorter names it falls back to (de_DE, de).
std::optional<std::string> catalogueFile(const std::string& localeDirectory,
                                         std::string_view domain, const std::string& language);
bool hasCatalogue(const std::string& localeDirectory, std::string_view domain,
                  const std::string& language);

// The folder `relativeDirectory` from the folder that holds `file`, when it holds the English
// catalogue of `domain`: how a program or a loaded module finds the catalogues installed with
// it, whatever the prefix.
std::optional<std::string> catalogueDirectoryBeside(const std::string& file,
                                                    const std::string& relativeDirectory,
                                                    std::string_view domain);

// The catalogues of the running program: "../share/locale" beside its executable when that
// holds the domain's (the build tree and an install under any prefix alike), else the
// configured install location.
std::string programLocaleDirectory(std::string_view domain);

// Takes the user's locale for a program's process, once, before it starts threads. A process
// left in the plain C locale gets C.UTF-8's character type, so that GLib writes the texts' UTF-8
// as it is instead of escaping it.
void adoptUserLocale();

}  // namespace KorvaneLinux::MessageLanguage
