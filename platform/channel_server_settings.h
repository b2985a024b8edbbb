#pragma once

namespace zvk::platform {

// The product-message server as the build configured it (ZVK_CHANNEL_ENDPOINT,
// ZVK_CHANNEL_CA_BUNDLE). An empty endpoint means no request is ever made; an empty
// CA bundle means the system's certificate store.
const char* defaultChannelEndpoint();
const char* defaultChannelCaBundle();

} // namespace zvk::platform
