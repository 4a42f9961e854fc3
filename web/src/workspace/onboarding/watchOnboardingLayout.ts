// One layout check per animation frame, whatever moved: the surface, the card, a watched element or
// one of its ancestors, the DOM inside the surface, the window's size or any scroll.

const WATCHED_ATTRIBUTES = ["hidden", "aria-hidden", "data-collapsed", "data-onboarding-blocker", "data-expanded", "class", "style", "open"];

export function watchOnboardingLayout(
  surface: Element,
  card: Element | null,
  selectors: readonly string[],
  check: () => void,
): () => void {
  let frame = 0;
  const observed = new Set<Element>();
  const resize = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(() => schedule());
  const observe = (element: Element) => {
    if (observed.has(element)) return;
    observed.add(element);
    resize?.observe(element);
  };
  const observeTargets = () => {
    for (const selector of selectors) {
      for (const element of Array.from(surface.querySelectorAll(selector))) {
        for (let node: Element | null = element; node && node !== surface; node = node.parentElement) observe(node);
      }
    }
  };
  const run = () => {
    frame = 0;
    observeTargets();
    check();
  };
  function schedule() {
    if (frame === 0) frame = requestAnimationFrame(run);
  }
  observe(surface);
  if (card) observe(card);
  const mutations = new MutationObserver((records) => {
    if (records.every((record) => (record.target as Element).closest?.("[data-onboarding-ui]"))) return;
    schedule();
  });
  mutations.observe(surface, { subtree: true, childList: true, characterData: true, attributes: true, attributeFilter: WATCHED_ATTRIBUTES });
  window.addEventListener("resize", schedule);
  window.addEventListener("scroll", schedule, true);
  run();
  return () => {
    if (frame !== 0) cancelAnimationFrame(frame);
    resize?.disconnect();
    mutations.disconnect();
    window.removeEventListener("resize", schedule);
    window.removeEventListener("scroll", schedule, true);
  };
}
