import { createAccountRuntime, type AccountRuntime } from "../account/store/accountRuntime";
import { createServiceClients, type ServiceClients } from "../api/serviceClients";
import { nativeFetch } from "../desktop/nativeFetch";
import { readAppVersion, readDesktopEnvironment } from "../desktop/environment";
import { createConversationRuntime, type ConversationRuntime } from "../runs/store/conversationRuntime";
import { createRunReplayFollower, type RunReplayFollower } from "../runs/transport/runReplayFollower";
import { createRunStreamClient, type RunStreamClient } from "../runs/transport/runStreamClient";
import { timerScheduler } from "../runs/transport/timerScheduler";
import { createAuthSession } from "../session/authSession";
import { createTokenStore } from "../session/tokenStore";
import { desktopCredentials } from "../session/desktopCredentials";
import type { AuthSession, SessionSnapshot } from "../session/sessionTypes";
import type { SnapshotStore } from "../lib/storeBase";
import { createUpdateController } from "../updates/createUpdateController";
import type { UpdateController } from "../updates/updateController";
import { validateDesktopEnvironment } from "../lib/desktopEnvironment";
import { shownByStore } from "../lib/shownByStore";
import { createPaperRuntime, type PaperRuntime } from "../paper/paperRuntime";

/** Every long-lived object of the page, built once per boot in a fixed order. */
export interface DesktopComposition {
  updater: UpdateController;
  skillClient: ServiceClients["skill"];
  requestClient: ServiceClients["request"];
  session: AuthSession;
  runtime: ConversationRuntime;
  accountRuntime: AccountRuntime;
  paperRuntime: PaperRuntime;
}

/** The run stream client and the replay follower of background runs, over the service clients. */
export function createRunTransport(clients: ServiceClients): {
  stream: RunStreamClient;
  background: RunReplayFollower;
} {
  return {
    stream: createRunStreamClient(clients.signedRequests),
    background: createRunReplayFollower(clients.run, timerScheduler),
  };
}

/** What the conversation reader remembers of one user's reads goes with their sign-out. */
export function forgetReadsOnSignOut(
  session: SnapshotStore<SessionSnapshot>,
  clients: Pick<ServiceClients, "forgetConversationReads">,
): () => void {
  return session.subscribe(() => {
    const { status } = session.getSnapshot();
    if (status === "signingOut" || status === "unauthenticated") clients.forgetConversationReads();
  });
}

/** Builds the composition, strictly in order; the first failing step rejects the whole boot. */
export async function composeDesktopApp(): Promise<DesktopComposition> {
  // 1. The build target the shell reports.
  const environment = validateDesktopEnvironment(await readDesktopEnvironment());
  // 2. The access token lives only here while the page runs.
  const tokens = createTokenStore();
  // 3. Created here, started by the install gate once the root view mounts.
  const updater = createUpdateController(environment);
  // 4. The version every service request carries.
  const version = await readAppVersion();
  // 5. Service clients; an update-required answer hands its policy to the update controller.
  const clients = createServiceClients(environment.apiBaseUrl, tokens, nativeFetch, {
    version,
    onRequired: updater.setPolicy,
  });
  // 6. The session registers its sign-out as the clients' unauthorized handler.
  const session = createAuthSession(desktopCredentials, tokens, clients, environment.loginMethod);
  forgetReadsOnSignOut(session, clients);
  // 7. The account store; the session's user follows every user record it receives.
  const accountRuntime = createAccountRuntime({
    ports: {
      userAuth: clients.userAuth,
      school: clients.school,
      wallet: clients.wallet,
      usage: clients.usage,
      payment: clients.payment,
      invite: clients.invite,
      withdraw: clients.withdraw,
      feedback: clients.feedback,
    },
    onUserChanged: session.updateAuthenticatedUser,
  });
  // 8. The conversation store; spent points refresh the account's usage.
  const runtime = createConversationRuntime({
    source: "academic",
    schoolName: null,
    ports: {
      conversation: clients.conversation,
      artifact: clients.artifact,
      run: clients.run,
      ...createRunTransport(clients),
      onAccountChanged: () => accountRuntime.refreshUsageAfterChange(),
    },
  });
  // 9. The paper store. A resumed delivery may spend points, so the account's usage follows it; a failed
  // usage reload shows as the usage's own issue.
  const paperRuntime = createPaperRuntime({
    ...clients.paper,
    resumePaperDelivery: async (projectId, jobId) => {
      await clients.paper.resumePaperDelivery(projectId, jobId);
      await shownByStore(() => accountRuntime.refreshUsageAfterChange());
    },
  });
  return {
    updater,
    skillClient: clients.skill,
    requestClient: clients.request,
    session,
    runtime,
    accountRuntime,
    paperRuntime,
  };
}
