// raster module
