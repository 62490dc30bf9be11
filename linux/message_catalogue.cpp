#include "linux/message_catalogue.h"

#include <libintl.h>
#include <locale.h>

#include <cstdlib>

#include "linux/message_language.h"

namespace KorvaneLinux {
namespace {

// Makes `locale` the calling thread's for the scope of one lookup.
class ThreadLocaleScope {
  public:
    explicit ThreadLocaleScope(void* locale)
        : previous_(locale != nullptr ? uselocale(static_cast<locale_t>(locale)) : nullptr) {}
    ~ThreadLocaleScope() {
        if (previous_ != nullptr)
            uselocale(previous_);
    }
    ThreadLocaleScope(const ThreadLocaleScope&) = delete;
    ThreadLocaleScope& operator=(const ThreadLocaleScope&) = delete;

  private:
    locale_t previous_;
};

}  // namespace

MessageCatalogue::MessageCatalogue(std::string domain, const std::string& localeDirectory)
    : domain_(std::move(domain)) {
    bindtextdomain(domain_.c_str(), localeDirectory.c_str());
    bind_textdomain_codeset(domain_.c_str(), "UTF-8");
    const auto requested = MessageLanguage::requestedLanguages();
    language_ = MessageLanguage::choose(requested, [&](const std::string& language) {
        return MessageLanguage::hasCatalogue(localeDirectory, domain_, language);
    });
    if (!language_)
        return;
    const std::string variable = MessageLanguage::languageVariable(requested, *language_);
    const char* current = std::getenv("LANGUAGE");
    if (current == nullptr || variable != current)
        setenv("LANGUAGE", variable.c_str(), 1);
    messagesLocale_ = newlocale(LC_MESSAGES_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
}

MessageCatalogue::~MessageCatalogue() {
    if (messagesLocale_ != nullptr)
        freelocale(static_cast<locale_t>(messagesLocale_));
}

std::string MessageCatalogue::text(std::string_view key) const {
    // gettext answers the empty msgid with the catalogue's header.
    if (!language_ || key.empty())
        return std::string(key);
    const std::string msgid(key);
    const ThreadLocaleScope scope(messagesLocale_);
    return dgettext(domain_.c_str(), msgid.c_str());
}

std::string MessageCatalogue::plural(std::string_view singular, std::string_view plural,
                                     unsigned long count) const {
    if (!language_ || singular.empty())
        return std::string(count == 1 ? singular : plural);
    const std::string one(singular);
    const std::string many(plural);
    const ThreadLocaleScope scope(messagesLocale_);
    return dngettext(domain_.c_str(), one.c_str(), many.c_str(), count);
}

}  // namespace KorvaneLinux
