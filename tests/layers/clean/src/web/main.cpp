#  include <hosts/web_host.h>
