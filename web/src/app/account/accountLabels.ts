import { formatPoints, platformBalanceOf } from "../../account/format/accountFormats";

/** The platform balance as a points amount, or "—" when unknown. */
export function platformBalanceText(overview: unknown): string {
  return formatPoints(platformBalanceOf(overview));
}

/** The avatar letter: the user name's first character, upper-cased. */
export function avatarLetter(username: string): string {
  const first = Array.from(username)[0];
  return first === undefined ? "" : first.toUpperCase();
}
