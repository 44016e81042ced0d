// elements module
