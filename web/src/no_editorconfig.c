/* The browser build has no files around the text it lays out, so no
 * .editorconfig applies: these stand in for the editorconfig library that
 * settings/ links natively, and every parse finds no setting. */
#include <editorconfig/editorconfig.h>

static int no_handle;

editorconfig_handle editorconfig_handle_init(void) { return &no_handle; }
int editorconfig_handle_destroy(editorconfig_handle h) {
  (void)h;
  return 0;
}
const char* editorconfig_handle_get_err_file(editorconfig_handle h) {
  (void)h;
  return 0;
}
void editorconfig_handle_set_conf_file_name(editorconfig_handle h, const char* conf_file_name) {
  (void)h;
  (void)conf_file_name;
}
int editorconfig_handle_get_name_value_count(const editorconfig_handle h) {
  (void)h;
  return 0;
}
void editorconfig_handle_get_name_value(const editorconfig_handle h, int n, const char** name, const char** value) {
  (void)h;
  (void)n;
  *name = 0;
  *value = 0;
}
int editorconfig_parse(const char* full_filename, editorconfig_handle h) {
  (void)full_filename;
  (void)h;
  return 0;
}
