import { lazy, Suspense, useEffect, useRef, useSyncExternalStore } from "react";

import { SchoolSelectionScreen } from "../../account/school/SchoolSelectionScreen";
import { LoginScreen } from "../../session/LoginScreen";
import type { AuthSession } from "../../session/sessionTypes";
import type { DesktopFrameProps } from "../frame/DesktopFrame";
import { SessionErrorScreen, StatusScreen } from "./SessionScreens";

// The signed-in frame (workspace, Markdown, settings centre, paper reader, tour, QR codes) is a
// script of its own: a signed-out start never parses it. Fetched as soon as the gate mounts, so it is
// ready by the time a session is restored or a sign-in completes.
const loadDesktopFrame = () => import("../frame/DesktopFrame").then((module) => ({ default: module.DesktopFrame }));
let desktopFrameLoad: ReturnType<typeof loadDesktopFrame> | null = null;
const preloadDesktopFrame = () =>
  (desktopFrameLoad ??= loadDesktopFrame().catch((error: unknown) => {
    desktopFrameLoad = null; // the next need tries again
    throw error;
  }));
const DesktopFrame = lazy(preloadDesktopFrame);

/** The frame's props without the user, which the gate takes from the session. */
export type SessionGateProps = Omit<DesktopFrameProps, "user">;

/** Chooses the screen from the session's status; restores the previous sign-in when first mounted. */
export function SessionGate({ session, ...stores }: SessionGateProps) {
  const snapshot = useSyncExternalStore(session.subscribe, session.getSnapshot);
  // Once per session object: a later boot hands a new session to the same mounted gate.
  const restoredSession = useRef<AuthSession | null>(null);
  useEffect(() => {
    void preloadDesktopFrame().catch(() => undefined); // a failed fetch shows when the frame is needed
    if (restoredSession.current === session) return;
    restoredSession.current = session;
    void session.bootstrap();
  }, [session]);

  switch (snapshot.status) {
    case "idle":
    case "restoring":
      return <StatusScreen label="正在恢复安全会话…" />;
    case "signingOut":
      return <StatusScreen label="正在安全退出…" />;
    case "authenticating":
    case "unauthenticated":
      return (
        <LoginScreen session={session} pending={snapshot.status === "authenticating"} message={snapshot.message} />
      );
    case "authenticated":
      if (snapshot.user?.school_selection_confirmed === true) {
        return (
          <Suspense fallback={<StatusScreen label="正在恢复安全会话…" />}>
            <DesktopFrame session={session} user={snapshot.user} {...stores} />
          </Suspense>
        );
      }
      return (
        <SchoolSelectionScreen
          loadSchools={session.listSchools}
          onSave={session.selectSchool}
          onLogout={session.logout}
        />
      );
    case "error":
      return <SessionErrorScreen message={snapshot.message ?? ""} onRetry={() => void session.retry()} />;
  }
}
