// tools module
