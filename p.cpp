/*
 * Runs a fixed list of number spellings through std::from_chars and strtof and prints both results
 * side by side, to compare characters used, value and range error.
 */
#include <charconv>
#include <cstdio>
#include <cstring>
#include <cerrno>
#include <cstdlib>
int main(){ const char* t[]={"1e-50","1e-40","1e-45","7e-46","1e50","3.4028236e38","3.40282357e38","0e999","0.0000e-99999","1e-99999","-1e-50","1.","." ,"-.5",".5e","5e+","+5","-","e5","1e","00012","0x10","inf","1e+0005", "1e-46", "1.4e-45", "0.7e-45", "7.006492e-46","7.006493e-46", "1e39", "340282356779733661637539395458142568448", "340282356779733661637539395458142568447"};
// from_chars leaves v unchanged on failure, so -1 marks no result; strtof reports range only
// through errno, hence the clearing.
for(auto s:t){float v=-1; auto r=std::from_chars(s,s+strlen(s),v); errno=0; char*e; float w=strtof(s,&e); printf("%-12s ec=%d used=%ld v=%g | strtof used=%ld v=%g errno=%d\n",s,(int)r.ec,(long)(r.ptr-s),v,(long)(e-s),w,errno);} }
