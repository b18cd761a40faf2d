#pragma once

#include "services/api/Call.h"

namespace services {

/// Where a network address is: GET /geo/ip answers with the caller's own address, and GET /geo/<address>/city/
/// with the city that `server/geo.data.jsonc` of the content gives for it, as plain text. Loopback, private,
/// link-local and other addresses that lead to no place, and public ones that the table lacks, are "unknown".
/// Nothing is asked of any other server.
Routes GeoRoutes();

/// The city of an address in the table, or "unknown". Throws a `Refusal` for text that is no address.
std::string CityOf(const Json& table, std::string_view address);

}  // namespace services
