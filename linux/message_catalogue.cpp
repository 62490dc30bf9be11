// SPDX-License-Identifier: MIT
#include "linux/message_catalogue.h"

#include <exception>

namespace KorvaneLinux {
namespace {

// The catalogue that serves `language`, or why there is none. A file manager loads us into its
// own process, so even running out of memory must end here and not there.
Result<CompiledCatalogue> readCatalogue(const std::string& localeDirectory, std::string_view domain,
                                        const std::string& language) noexcept {
    try {
        const auto file = MessageLanguage::catalogueFile(localeDirectory, domain, language);
        if (!file)
            return Result<CompiledCatalogue>::failure("no " + language + " catalogue of " +
                                                      std::string(domain));
        return CompiledCatalogue::read(*file);
    } catch (const std::exception& error) {
        return Result<CompiledCatalogue>::failure(std::string("the ") + language +
                                                  " catalogue does not read: " + error.what());
    } catch (...) {
        return Result<CompiledCatalogue>::failure("the catalogue does not read");
    }
}

}  // namespace

MessageCatalogue::MessageCatalogue(std::string domain, const std::string& localeDirectory,
                                   const MessageLanguage::Lookup& environment) noexcept
    : domain_(std::move(domain)) {
    try {
        language_ = MessageLanguage::choose(
            MessageLanguage::requestedLanguages(environment), [&](const std::string& language) {
                return MessageLanguage::hasCatalogue(localeDirectory, domain_, language);
            });
        if (!language_)
            return;
        // A chosen catalogue that does not read (damaged, or gone since it was found) gives way
        // to English, as a language without one does.
        for (const std::string& language : {*language_, std::string("en")}) {
            auto read = readCatalogue(localeDirectory, domain_, language);
            if (read) {
                language_ = language;
                catalogue_.emplace(std::move(read).value());
                return;
            }
            if (reading_)
                reading_ = read.status();
            if (language == "en")
                break;
        }
    } catch (...) {
        catalogue_.reset();
    }
    language_.reset();
}

std::optional<std::string_view> MessageCatalogue::find(std::string_view key) const {
    if (!catalogue_)
        return std::nullopt;
    return catalogue_->find(key);
}

std::string MessageCatalogue::text(std::string_view key) const {
    return std::string(find(key).value_or(key));
}

std::string MessageCatalogue::plural(std::string_view singular, std::string_view plural,
                                     unsigned long count) const {
    if (catalogue_) {
        if (const auto found = catalogue_->findPlural(singular, count))
            return std::string(*found);
    }
    return std::string(count == 1 ? singular : plural);
}

}  // namespace KorvaneLinux
