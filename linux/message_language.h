#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which language the system's texts are shown in. Every text's key is its Chinese source text,
// and both the extension and the host follow one rule, so that a user sees one language from
// both: the first language the user asks for that has a catalogue; the source texts when a
// Chinese language, or the C/POSIX locale, comes first; and English when none of the user's
// languages has a catalogue, since few users of another language read Chinese.
namespace KorvaneLinux::MessageLanguage {

using Lookup = std::function<const char*(const char* name)>;

// The user's languages in order: the entries of $LANGUAGE, else the one locale of $LC_ALL,
// $LC_MESSAGES or $LANG (the first one set). Empty when none is set.
std::vector<std::string> requestedLanguages(const Lookup& environment);
std::vector<std::string> requestedLanguages();

// The catalogue language to show, or none for the source texts.
std::optional<std::string> choose(const std::vector<std::string>& requested,
                                  const std::function<bool(const std::string&)>& hasCatalogue);

// Whether `language` (a locale name such as de_DE.UTF-8) or one of the shorter names gettext
// falls back to (de_DE, de) has a catalogue of `domain` under `localeDirectory`.
bool hasCatalogue(const std::string& localeDirectory, std::string_view domain,
                  const std::string& language);

// The value of $LANGUAGE under which gettext, looking through the list in order, arrives at
// `chosen`: the user's own list, with `chosen` added at the end when it is not in it. The
// entries before `chosen` have no catalogue of the domain, so they change nothing for it; every
// other domain of the process still finds the languages it found before.
std::string languageVariable(const std::vector<std::string>& requested, const std::string& chosen);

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

// Takes the user's locale for a program's process, once, before it starts threads. When the
// messages locale is the plain "C" one, which makes gettext ignore $LANGUAGE, messages switch
// to "C.UTF-8" so that $LANGUAGE still chooses the language of the texts.
void adoptUserLocale();

}  // namespace KorvaneLinux::MessageLanguage
