#include "backend/StartParameters.h"

#include "backend/CustomizationSetting.h"
#include "engine/core/Text.h"
#include "engine/http/Form.h"

namespace Orvane {

StartParameters CommandlineURLParameters::GetURLParameters() {
    const Launch& launch = Service<Launch>();
    StartParameters parameters = launch.options;
    const std::string& protocol = CustomizationLoader::Setting().customURLProtocol;
    const std::string address = launch.address.substr(0, launch.address.find('#'));
    const std::size_t question = address.find('?');
    if (protocol.empty() || !ToLower(address).starts_with(ToLower(protocol)) || question == address.npos)
        return parameters;

    const Form query = Form::ParseQuery(address.substr(question + 1)).value_or(Form());
    for (const Form::Field& field : query.Fields()) parameters.emplace(field.name, field.value);
    return parameters;
}

}  // namespace Orvane
