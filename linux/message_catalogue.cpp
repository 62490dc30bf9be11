// SPDX-License-Identifier: MIT
#include "linux/message_catalogue.h"

namespace KorvaneLinux {

MessageCatalogue::MessageCatalogue(std::string domain, const std::string& localeDirectory,
                                   const MessageLanguage::Lookup& environment)
    : domain_(std::move(domain)) {
    language_ = MessageLanguage::choose(
        MessageLanguage::requestedLanguages(environment), [&](const std::string& language) {
            return MessageLanguage::hasCatalogue(localeDirectory, domain_, language);
        });
    if (!language_)
        return;
    // A chosen catalogue that does not read (damaged, or gone since it was found) gives way to
    // English, as a language without one does.
    for (const std::string& language : {*language_, std::string("en")}) {
        const auto file = MessageLanguage::catalogueFile(localeDirectory, domain_, language);
        auto read = file ? CompiledCatalogue::read(*file) : Result<CompiledCatalogue>::failure("");
        if (read) {
            language_ = language;
            catalogue_.emplace(std::move(read).value());
            return;
        }
    }
    language_.reset();
}

const std::string* MessageCatalogue::find(std::string_view key) const {
    // The empty key is the catalogue's header, never a text.
    if (!catalogue_ || key.empty())
        return nullptr;
    return catalogue_->find(key);
}

std::string MessageCatalogue::text(std::string_view key) const {
    const std::string* found = find(key);
    return found != nullptr ? *found : std::string(key);
}

std::string MessageCatalogue::plural(std::string_view singular, std::string_view plural,
                                     unsigned long count) const {
    const std::string* found =
        catalogue_ && !singular.empty() ? catalogue_->findPlural(singular, count) : nullptr;
    if (found != nullptr)
        return *found;
    return std::string(count == 1 ? singular : plural);
}

}  // namespace KorvaneLinux
