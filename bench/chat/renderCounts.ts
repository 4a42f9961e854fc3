// Counts how often each component's render ran, from the fiber trees React hands the developer-tools hook
// after every commit (the production build calls it too). Import before anything that imports react-dom.
//
// A commit's tree shares every subtree React did not visit with the tree before it, so a fiber whose child
// list is its alternate's own was not reached; a fiber React did reach carries PerformedWork when its
// render ran rather than bailed out.

interface Fiber {
  tag: number;
  type: unknown;
  flags: number;
  child: Fiber | null;
  sibling: Fiber | null;
  alternate: Fiber | null;
}

const PERFORMED_WORK = 1;
// Function, class, indeterminate (a function component's first render), forward-ref and simple memo fibers.
const COMPONENT_TAGS = new Set([0, 1, 2, 11, 15]);

const counts = new Map<string, number>();
let commits = 0;

function nameOf(fiber: Fiber): string {
  const type = fiber.type as { displayName?: string; name?: string; render?: { name?: string } } | null;
  return type?.displayName || type?.name || type?.render?.name || "(anonymous)";
}

function visit(fiber: Fiber): void {
  if (COMPONENT_TAGS.has(fiber.tag) && (fiber.flags & PERFORMED_WORK) !== 0) {
    const name = nameOf(fiber);
    counts.set(name, (counts.get(name) ?? 0) + 1);
  }
  const before = fiber.alternate;
  if (before !== null && before.child === fiber.child) return;
  for (let child = fiber.child; child !== null; child = child.sibling) visit(child);
}

(globalThis as Record<string, unknown>).__REACT_DEVTOOLS_GLOBAL_HOOK__ = {
  supportsFiber: true,
  isDisabled: false,
  renderers: new Map(),
  inject: () => 1,
  checkDCE: () => {},
  onScheduleFiberRoot: () => {},
  onCommitFiberUnmount: () => {},
  onPostCommitFiberRoot: () => {},
  onCommitFiberRoot: (_renderer: number, root: { current: Fiber }) => {
    commits += 1;
    visit(root.current);
  },
};

/** Renders per component and commits since the last call; starts counting afresh. */
export function takeRenderCounts(): { commits: number; renders: Map<string, number> } {
  const taken = { commits, renders: new Map(counts) };
  counts.clear();
  commits = 0;
  return taken;
}
