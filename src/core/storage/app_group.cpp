/*
 * Settles which app group the process uses: a non-empty string in the main bundle's Info.plist
 * wins, anything else falls back to the compiled-in default, and the answer is worked out once.
 */
#include "core/storage/app_group.hpp"

namespace tavrin {

std::string_view defaultAppGroupIdentifier()
{
    return TAVRIN_DEFAULT_APP_GROUP;
}

std::string resolveAppGroupIdentifier(const Bundle& bundle)
{
    auto value = bundle.objectForInfoDictionaryKey(appGroupInfoKey);
    if (value && value->type == PropertyListValue::Type::string && !value->string.empty())
        return value->string;
    return std::string(defaultAppGroupIdentifier());
}

const std::string& appGroupIdentifier()
{
    static const std::string identifier = resolveAppGroupIdentifier(Bundle::main());
    return identifier;
}

} // namespace tavrin
