#  include <platform/web_host.h>
