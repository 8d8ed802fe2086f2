// jsdom has no layout: the calls that the popups of Radix and cmdk make on open stand in as no-ops.
export function stubMissingDomApis(): void {
  Element.prototype.scrollIntoView = () => {};
  Element.prototype.hasPointerCapture = () => false;
  Element.prototype.releasePointerCapture = () => {};
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
}
