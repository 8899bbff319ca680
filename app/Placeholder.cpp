// Does nothing: an empty function with no parameters or result.
void overtakePlaceholder() {}
