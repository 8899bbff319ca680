// Does nothing: an empty function without arguments, result or side effects.
void contentPlaceholder() {}
