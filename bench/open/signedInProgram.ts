// The start the opening benches share: the real program, signed in as the stand-in's demo user.
import { launchApp, type RunningApp } from "../../e2e/harness/app";
import { signInWithSchool, startSignedOut } from "../../e2e/harness/signIn";

/**
 * Starts the program, signs in, runs `bench` in it and closes it. A bench that fails leaves a picture of
 * the window named `failureShot` (in e2e/artifacts/).
 */
export async function inSignedInProgram<T>(failureShot: string, bench: (app: RunningApp) => Promise<T>): Promise<T> {
  const app = await launchApp();
  try {
    await startSignedOut(app.browser);
    await signInWithSchool(app.browser);
    return await bench(app);
  } catch (error) {
    await app.screenshot(failureShot);
    throw error;
  } finally {
    await app.close();
  }
}
