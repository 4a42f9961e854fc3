// WebView2.h asks for "EventToken.h"; mingw-w64 ships the header in lower case.
#include <eventtoken.h>
