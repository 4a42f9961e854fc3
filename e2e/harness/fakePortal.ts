// The save dialog of one launch, played by a desktop portal of our own (fakePortal.py) on the run's
// private session bus. The program, started with GTK_USE_PORTAL=1, asks it instead of showing GTK's own
// dialog; the test says what the "user" chooses and sees what the program suggested.
import { createInterface } from "node:readline";
import { join } from "node:path";

import type { Browser } from "./browser";
import { startChild, stopChild, waitFor } from "./processes";

/**
 * Clicks a control that opens the save dialog. The dialog is modal: GTK takes its input grab as soon as it
 * opens, which can cut into WebDriver's own synthesized click and fail it ("unknown error"), and holds it
 * until the program has taken the portal's answer. A click from the page script goes past both.
 */
export async function clickFromPage(browser: Browser, element: ReturnType<Browser["$"]>) {
  await browser.execute((target) => (target as unknown as HTMLElement).click(), await element);
}

/** One SaveFile call as the program made it. */
export interface PortalSaveRequest {
  title: string;
  /** "x11:<window id>" of the program's main window. */
  parentWindow: string;
  /** The suggested name. */
  currentName?: string;
  /** The suggested folder. */
  currentFolder?: string;
  /** The filters: name and (0 = glob, 1 = MIME type) patterns. */
  filters: [string, [number, string][]][];
  modal?: boolean;
}

export type PortalAnswer = { path: string } | "cancel";

export interface FakePortal {
  /** Answers the next save dialog (one not yet answered waits for this). */
  answerSave(answer: PortalAnswer): void;
  /** Every save dialog asked for so far, oldest first. */
  saveRequests(): PortalSaveRequest[];
  /** Waits until the program has asked for `count` save dialogs. */
  waitForSaveRequests(count: number): Promise<PortalSaveRequest[]>;
  stop(): Promise<void>;
  /** What the portal wrote: every call it was asked, with the time it took to answer. */
  output(): string;
}

interface RawRequest {
  method: string;
  parentWindow: string;
  title: string;
  options: Record<string, unknown>;
}

/** Starts the portal on the session bus of `env` and waits until it owns its name. */
export async function startFakePortal(env: NodeJS.ProcessEnv): Promise<FakePortal> {
  if (!env.DBUS_SESSION_BUS_ADDRESS) {
    throw new Error("the fake portal needs a private session bus: run under scripts/with-test-keyring.sh");
  }
  const portal = startChild("/usr/bin/python3", [join(__dirname, "fakePortal.py")], env, { stdin: true });
  const requests: PortalSaveRequest[] = [];
  let ready = false;
  createInterface({ input: portal.child.stdout! }).on("line", (line) => {
    const message = JSON.parse(line) as { ready?: boolean; request?: RawRequest };
    if (message.ready) ready = true;
    if (message.request) {
      const { options } = message.request;
      requests.push({
        title: message.request.title,
        parentWindow: message.request.parentWindow,
        currentName: options.current_name as string | undefined,
        currentFolder: options.current_folder as string | undefined,
        filters: (options.filters as PortalSaveRequest["filters"] | undefined) ?? [],
        modal: options.modal as boolean | undefined,
      });
    }
  });
  try {
    await waitFor("the fake portal", () => {
      if (portal.child.exitCode !== null) throw new Error(`the fake portal exited: ${portal.output()}`);
      return ready;
    });
  } catch (error) {
    await stopChild(portal.child);
    throw error;
  }
  return {
    answerSave(answer) {
      portal.child.stdin!.write(`${JSON.stringify(answer === "cancel" ? { cancel: true } : answer)}\n`);
    },
    saveRequests: () => [...requests],
    output: portal.output,
    async waitForSaveRequests(count) {
      await waitFor(`${count} save dialog(s)`, () => requests.length >= count);
      return [...requests];
    },
    async stop() {
      portal.child.stdin!.end();
      await stopChild(portal.child);
    },
  };
}
