/*
 * Makes a localhost certificate in a temporary folder that vanishes on return.
 */
#include "support/services/TestCertificate.h"

#include "support/core/TempFolder.h"

namespace services {

Certificate MakeTestCertificate() {
    return EnsureCertificate(engine::TempFolder().Path(), "localhost");
}

}  // namespace services
