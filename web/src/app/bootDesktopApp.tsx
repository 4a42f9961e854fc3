import { createRoot, type Root } from "react-dom/client";

import { BootFailureCard, InitialisingCard } from "./BootScreens";
import { composeDesktopApp, type DesktopComposition } from "./composeDesktopApp";
import { DesktopRoot } from "./DesktopRoot";
import { errorText } from "../lib/errorText";
import { repairShiftTabAfterPress } from "../ui/shiftTabAfterPress";

let root: Root | null = null;

function viewRoot(): Root {
  if (!root) {
    const element = document.getElementById("root");
    if (!element) throw new Error("Desktop root element is missing.");
    root = createRoot(element);
    repairShiftTabAfterPress(window);
  }
  return root;
}

/** Shows the initialising card, composes the app, then the root view or the failure card ("重试" boots again). */
export async function bootDesktopApp(compose: () => Promise<DesktopComposition> = composeDesktopApp): Promise<void> {
  const view = viewRoot();
  view.render(<InitialisingCard />);
  try {
    const composition = await compose();
    view.render(<DesktopRoot composition={composition} />);
  } catch (error) {
    view.render(<BootFailureCard message={errorText(error)} onRetry={() => void bootDesktopApp(compose)} />);
  }
}
