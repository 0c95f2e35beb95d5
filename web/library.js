// The page's versions of emscripten library functions (linked in with --js-library).
mergeInto(LibraryManager.library, {
  // SDL sizes the canvas at this many pixels per CSS pixel: the device's ratio times the
  // page's resolution scale, so that a phone's GPU need not fill every pixel it has.
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1;
    var page = Module.page;
    return ratio * (page && page.resolutionScale ? page.resolutionScale() : 1);
  },
});
