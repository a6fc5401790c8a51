# Writes the service worker into the site folder (cmake -DSITE=... -DTEMPLATE=... -P):
# its cache name carries a digest of the files it keeps.
set(digest "")
foreach(name index.html quorvantix.js quorvantix.wasm manifest.webmanifest)
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND digest ${hash})
endforeach()
string(SHA256 digest "${digest}")
string(SUBSTRING ${digest} 0 16 CACHE_VERSION)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
