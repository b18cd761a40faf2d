#pragma once

#include "services/security/Certificate.h"

namespace services {

/// A fresh certificate for loopback. Only its texts are usable; its files are gone.
Certificate MakeTestCertificate();

}  // namespace services
