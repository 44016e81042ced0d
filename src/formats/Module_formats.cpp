// formats module
